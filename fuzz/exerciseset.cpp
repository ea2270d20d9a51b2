// Exercise-set bytes in, read the way a ".qor" file is (plain, with a CR and a NUL appended), an item
// of it built and picked again and again as the links "ex" do, with picks from the file and from a
// link: no crash, no hang, and every pick avoids the items shown last.
#include "engine/exerciseset.h"
#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "fuzz/support.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/uiservices.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using qor::fuzz::SilentUi;

// The picks seed the generator from the clock: a clock that stands still makes every run the same.
class StillClock : public qor::Clock
{
public:
    quint32 milliseconds() override { return 4711; }
    QDateTime now() override { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); }
    void sleep(int) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qor::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SilentUi ui;
    static StillClock clock;
    qor::setUi(&ui);
    qor::setClock(&clock);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    qor::HeadlessPageHost host;
    PageDocument page(&host);
    page.XPath = QStringLiteral("Z:\\nirgends\\");
    // Even sizes take the picks from the file, odd ones from a link.
    page.CurrentSet.PicksLeft = size % 2 ? 3 : -1;
    try {
        const QString text = PageDocument::PageText(bytes, false, QStringLiteral("fuzz.qor"));
        if (page.ShowExerciseSet(text)) {
            const ExerciseSet &set = page.CurrentSet;
            for (int pick = 0; pick < 30; ++pick) {
                if (!page.PickExercise(pick % 7 == 0 ? pick : -1))
                    std::abort();
                if (set.Current < 0 || set.Current >= set.Count() ||
                    set.Recent.size() > size_t(ExerciseSet::kRecentSize))
                    std::abort();
                // A random pick never repeats the one before while the set has another item.
                if (pick % 7 != 0 && set.Count() > 1 && set.Recent.size() >= 2 &&
                    set.Recent[set.Recent.size() - 1] == set.Recent[set.Recent.size() - 2])
                    std::abort();
            }
        }
    } catch (const qor::Error &) {
    }
    ParseExerciseLink(QString::fromLatin1(bytes.left(256)));
    qor::setClock(nullptr);
    qor::setUi(nullptr);
    return 0;
}
