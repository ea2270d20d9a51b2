/*
 * Checks that window messages are queued: postWindowMessage() leaves the receiver untouched until
 * processPendingMessages() delivers them in posting order, and messages for a deleted or null
 * receiver are dropped.
 */
#include "platform/messages.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace qor;

namespace {

class Receiver : public QObject
{
public:
    QList<int> received;
    bool event(QEvent *e) override
    {
        if (int msg = windowMessageOf(e)) {
            auto *m = static_cast<WindowMessageEvent *>(e);
            // Number and parameters are summed into one entry, so a single list shows both order
            // and content: 0x42C with 1 and 2 is kept as 0x42C + 3.
            received.append(msg + int(m->wParam()) + int(m->lParam()));
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

TEST(Messages, PostedMessagesArriveInOrderWhenPumped)
{
    Receiver r;
    postWindowMessage(&r, WM_PAGE_RESULT);
    postWindowMessage(&r, WM_MUSIC_EVENT, 1, 2);
    EXPECT_TRUE(r.received.isEmpty()) << "posted, not sent";
    processPendingMessages();
    EXPECT_EQ(r.received, (QList<int>{0x42A, 0x42C + 3}));
}

TEST(Messages, AMessageToAFreedReceiverIsDropped)
{
    auto *r = new Receiver;
    QPointer<Receiver> watch(r);
    postWindowMessage(r, WM_PAGE_RESULT);
    delete r;
    processPendingMessages(); // must not touch the freed object
    EXPECT_TRUE(watch.isNull());
    postWindowMessage(nullptr, WM_PAGE_RESULT);
    processPendingMessages();
}
