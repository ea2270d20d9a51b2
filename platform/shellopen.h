#pragma once

#include <QString>

// Opening a web address, a document or a program with the desktop's own application for it
// ("through the shell"), as a replaceable service: tests record what would have been opened, and
// nothing starts.
namespace qor {

class ShellOpener
{
public:
    virtual ~ShellOpener() = default;
    // A web address ("http://...") or a file in Windows form. False when nothing could open it.
    virtual bool open(const QString &target) = 0;
};

// The desktop's handlers (QDesktopServices): a file goes by its native path, a file on no mapped
// drive cannot be opened.
class DesktopShellOpener : public ShellOpener
{
public:
    bool open(const QString &target) override;
};

ShellOpener &shell();
// Installs a service (nullptr: the desktop's again); answers the one installed before (nullptr
// when it was the desktop's).
ShellOpener *setShell(ShellOpener *opener);

} // namespace qor
