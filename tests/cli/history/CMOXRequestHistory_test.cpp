#include <gtest/gtest.h>

#include "protocol/CMOXRequestHistory.h"

TEST(HistoryMessagesPlaceholder, Builds) { CMOXRequestHistory request; EXPECT_EQ(request.m_historyOption, 1); }
