/*
 * Checks the numbers that stand for windows and other objects, and the messages sent to windows
 * through them. WindowHandle and HandleOf give out a number, and the lookups return the object
 * while it lives and null afterwards. A sent message returns its answer at once, while a posted
 * one runs from the event loop, where an exception goes to the ExceptionDisplay.
 */
#include "platform/ui/handles.h"

#include "platform/exceptions.h"
#include "platform/ui/handler_guard.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform::ui;

TEST(Handles, ANumberReachesOnlyWhatWasHandedOutUnderItWhileItLives)
{
    // On the heap, so that the window can be freed below while its number is still in hand.
    auto window = std::make_unique<QWidget>();
    QWidget other;
    const std::int32_t number = WindowHandle(*window);
    EXPECT_NE(number, 0);
    EXPECT_EQ(WindowHandle(*window), number) << "one window keeps its number";
    EXPECT_NE(WindowHandle(other), number);
    EXPECT_EQ(WindowOfHandle(number), window.get());
    EXPECT_EQ(ObjectOfHandle(THandleKind::Node, number), nullptr) << "a window's number is no node";
    EXPECT_EQ(WindowOfHandle(12345), nullptr);
    EXPECT_EQ(WindowOfHandle(0), nullptr);

    // An object inside another: it is reached while its anchor holds it.
    int item = 7;
    // The predicate is asked at lookup: changing this flag alone makes the same number return
    // null, with no new registration.
    bool held = true;
    const std::int32_t node =
        HandleOf(THandleKind::Node, TLiveRef(&other, &item, [&](QObject&, void*) { return held; }));
    EXPECT_EQ(ObjectOfHandle<int>(THandleKind::Node, node), &item);
    held = false;
    EXPECT_EQ(ObjectOfHandle(THandleKind::Node, node), nullptr);

    auto shared = std::make_shared<int>(3);
    const std::int32_t brush = HandleOf(THandleKind::Brush, TLiveRef::Weak(shared));
    EXPECT_EQ(ObjectOfHandle<int>(THandleKind::Brush, brush), shared.get());
    // TLiveRef::Weak does not share ownership, so this reset frees the int and the number ends
    // with it.
    shared.reset();
    EXPECT_EQ(ObjectOfHandle(THandleKind::Brush, brush), nullptr);

    window.reset();
    EXPECT_EQ(WindowOfHandle(number), nullptr) << "a freed window's number reaches nothing";
    // A number that reaches nothing is no error: sending returns 0 and posting returns false.
    EXPECT_EQ(SendMessageToHandle(number, 1101, 0, 0), 0);
    EXPECT_FALSE(PostMessageToHandle(number, 1101, 0, 0));
}

TEST(Handles, MessagesReachTheAnswersOfOurOwnWindows)
{
    QWidget window;
    std::vector<std::pair<int, int>> posted;
    SetMessageAnswer(window, 1101, [](std::int32_t w, std::int32_t l) { return w + l; });
    SetMessageAnswer(window, 1200, [&](std::int32_t w, std::int32_t l) {
        posted.emplace_back(w, l);
        return 0;
    });
    const std::int32_t number = WindowHandle(window);
    EXPECT_EQ(SendMessageToHandle(number, 1101, 2, 3), 5);
    EXPECT_EQ(SendMessageToHandle(number, 999, 2, 3), 0) << "a message the window does not answer";
    // True means the message was queued; its answer has not run yet.
    EXPECT_TRUE(PostMessageToHandle(number, 1200, 4, 5));
    EXPECT_TRUE(posted.empty()) << "a posted message waits for the events before it";
    QCoreApplication::processEvents();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted.front(), std::make_pair(4, 5));
    // An empty function removes the answer, so the 2 and 3 that gave 5 above now give 0.
    SetMessageAnswer(window, 1101, {});
    EXPECT_EQ(SendWindowMessage(window, 1101, 2, 3), 0);
}

TEST(Handles, WhatAPostedMessagesAnswerRaisesIsShownNotThrownThroughTheEventLoop)
{
    struct Display : ExceptionDisplay {
        QStringList shown;
        void Show(const QString& className, const QString& message) override { shown << className + ": " + message; }
    } display;
    ExceptionDisplay* previous = SetExceptionDisplay(&display);
    QWidget window;
    // The return type is written out because a body that just throws would be deduced as void.
    SetMessageAnswer(window, 1101, [](std::int32_t, std::int32_t) -> std::int32_t {
        throw platform::Exception(QStringLiteral("no such column"));
    });
    EXPECT_TRUE(PostMessageToHandle(WindowHandle(window), 1101, 7, 0));
    QCoreApplication::processEvents();
    SetExceptionDisplay(previous);
    EXPECT_EQ(display.shown, QStringList{QStringLiteral("Exception: no such column")});
}
