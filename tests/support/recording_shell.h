#pragma once

#include "platform/shellopen.h"

#include <QStringList>

namespace qor::test {

// Records what the shell was asked to open and answers as scripted (true unless told otherwise);
// nothing starts. Installs itself for its lifetime and puts back the service it replaced.
class RecordingShell : public ShellOpener
{
public:
    RecordingShell() : m_previous(setShell(this)) {}
    ~RecordingShell() override { setShell(m_previous); }

    bool open(const QString &target) override
    {
        opened.append(target);
        return succeeds;
    }

    QStringList opened;
    bool succeeds = true;

private:
    ShellOpener *m_previous;
};

} // namespace qor::test
