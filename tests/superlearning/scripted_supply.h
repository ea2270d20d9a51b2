/*
 * Feeds a presentation under test with a fixed list of entries through the global supply hook. The
 * constructor registers the object and the destructor clears the hook, so two must not live at
 * once. What comes next depends on SuperOptions->Alternate, which the presentation can set too, so
 * SuperOptions must be in place before the first item is asked for.
 */
#pragma once

#include "coursedata/superlearningsupply.h"
#include "superlearning/superoptions.h"

#include <QList>
#include <QString>

namespace qor::test {

// Entries in order, over and over: a word, then its meaning, by SuperOptions' switch, as the
// trainer's library gives them to the presentations. Installed while it exists.
class ScriptedSupply : public SuperlearningSupply
{
public:
    struct Entry
    {
        QString word, meaning, recording, meaningRecording = {};
    };
    explicit ScriptedSupply(QList<Entry> entries) : m_entries(std::move(entries))
    {
        setSuperlearningSupply(this);
    }
    ~ScriptedSupply() override { setSuperlearningSupply(nullptr); }

    void StartSuperlearningOrder() override { m_index = -1; }
    bool NextSuperlearningPair(QString &, QString &, QString &) override { return false; }
    bool NextSuperlearningItem(QString &Text, QString &Recording) override
    {
        Text.clear();
        Recording.clear();
        if (m_entries.isEmpty())
            return false;
        if (!SuperOptions->Alternate) {
            // Only a word moves the index on; the meaning after it reads the same entry. Two
            // entries give the indices 0, 0, 1, 1, 0.
            m_index = (m_index + 1) % int(m_entries.size());
            Text = m_entries[m_index].word;
            Recording = m_entries[m_index].recording;
        } else {
            Text = m_entries[m_index].meaning;
            Recording = m_entries[m_index].meaningRecording;
        }
        SuperOptions->Alternate = !SuperOptions->Alternate;
        // Counts items, not pairs: two for each pair.
        ++given;
        return true;
    }
    bool FillChoices(int, bool) override { return false; }
    bool IsEligible(int) const override { return true; }
    int EligibleCount() const override { return int(m_entries.size()); }

    int given = 0;

private:
    QList<Entry> m_entries;
    int m_index = -1;
};

} // namespace qor::test
