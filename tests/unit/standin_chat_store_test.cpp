/*
 * Drives a ChatStore through opening, sending and drafting. open() makes the named chat current
 * and adds it to the end of chats() when the name is new. sendToOpenChat() and keepDraft() then
 * act on that chat, so a test opens one first, and coming back to a chat finds its messages and
 * draft still there.
 */
#include "chat_store.h"

#include <gtest/gtest.h>

namespace pakto::standin {
namespace {

TEST(StandinChatStore, OpensByExactNameAndCreatesUnknownNames) {
    ChatStore store;
    ASSERT_TRUE(store.open("张小明"));
    ASSERT_TRUE(store.open("张小明 "));  // a trailing space is another name, not the same chat
    ASSERT_TRUE(store.open("张小明"));

    // Three opens leave two chats: the third finds the first again and changes neither the count
    // nor the order.
    ASSERT_EQ(store.chats().size(), 2u);
    EXPECT_EQ(store.chats()[1].name, "张小明 ");
    ASSERT_NE(store.openChat(), nullptr);
    EXPECT_EQ(store.openChat()->name, "张小明");
}

TEST(StandinChatStore, EmptySearchOpensNothing) {
    ChatStore store;
    EXPECT_FALSE(store.open(""));
    EXPECT_FALSE(store.hasOpenChat());

    store.open("李雷");
    EXPECT_FALSE(store.open(""));
    // The refused empty name leaves the earlier chat open.
    EXPECT_EQ(store.openChat()->name, "李雷");
    EXPECT_EQ(store.chats().size(), 1u);
}

TEST(StandinChatStore, SendsGoToTheOpenChatInOrder) {
    ChatStore store;
    EXPECT_FALSE(store.sendToOpenChat("无人接收"));

    store.open("甲");
    EXPECT_TRUE(store.sendToOpenChat("一"));
    EXPECT_FALSE(store.sendToOpenChat(""));
    store.open("乙");
    EXPECT_TRUE(store.sendToOpenChat("二"));
    store.open("甲");
    EXPECT_TRUE(store.sendToOpenChat("三\n第二行"));

    EXPECT_EQ(store.chats()[0].messages, (std::vector<std::string>{"一", "三\n第二行"}));
    EXPECT_EQ(store.chats()[1].messages, (std::vector<std::string>{"二"}));
}

TEST(StandinChatStore, DraftStaysWithItsChatUntilSent) {
    ChatStore store;
    store.open("甲");
    store.keepDraft("写了一半");
    store.open("乙");
    EXPECT_EQ(store.openChat()->draft, "");
    store.open("甲");
    EXPECT_EQ(store.openChat()->draft, "写了一半");

    store.sendToOpenChat("写了一半");
    EXPECT_EQ(store.openChat()->draft, "");
}

}  // namespace
}  // namespace pakto::standin
