// Console prompts fed from a pipe and from an empty input: what is written
// is the prompt itself, with no line end of its own (a terminal shows the
// one its user types).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "support/TestSupport.h"

using P = CMOXCLIParseUtils;

namespace {

// Points the prompts at a pipe holding the given bytes (then closed, so the
// input ends after them), and captures standard error.
class PromptInput : public ::testing::Test {
protected:
    void Feed(const std::string& bytes) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fds[1]);
        m_fd = fds[0];
        P::SetConsoleInput(m_fd);
        ::testing::internal::CaptureStderr();
    }
    std::string Err() { return ::testing::internal::GetCapturedStderr(); }
    void TearDown() override {
        P::SetConsoleInput(0);
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
};

TEST_F(PromptInput, FreeTextAnswers) {
    struct Case {
        std::string input;
        bool allowEmpty;
        bool ok;
        std::string answer;
        std::string err;
        std::string error;
    } cases[] = {
        {"  my comment \nnext\n", false, true, "my comment", "Comment: ", ""},
        {"\n", true, true, "", "Comment: ", ""},
        {"", true, true, "", "Comment: ", ""},
        {"\n\nthird\n", false, true, "third",
         "Comment: Empty string not allowed.\nComment: Empty string not allowed.\nComment: ", ""},
        {"\n \n\t\n", false, false, "",
         "Comment: Empty string not allowed.\nComment: Empty string not allowed.\nComment: "
         "Empty string not allowed.\n",
         "Invalid input.\n"},
        // The input ends: each of the three readings finds nothing.
        {"", false, false, "",
         "Comment: Empty string not allowed.\nComment: Empty string not allowed.\nComment: "
         "Empty string not allowed.\n",
         "Invalid input.\n"},
        {"last line without end", false, true, "last line without end", "Comment: ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Feed(c.input);
        CZQString answer("old"), error;
        bool ok = P::PromptForInput("Comment: ", answer, error, c.allowEmpty);
        std::string err = Err();
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(std::string(answer.GetSafeStringPtr()), c.answer);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(std::string(error.GetSafeStringPtr()), c.error);
        // A free-text prompt that meets the end of input is no question left
        // unanswered: the run does not fail for it.
        EXPECT_FALSE(P::AnswerMissing());
        TearDown();
    }
    // A prompt that ends its own line keeps it.
    Feed("\n");
    CZQString answer, error;
    EXPECT_TRUE(P::PromptForInput("See more results? [Y]/n\n", answer, error, true));
    EXPECT_EQ(Err(), "See more results? [Y]/n\n");
}

// A pipe answers as a terminal does; three bad answers refuse with "Too many
// failures. Try later!", the end of input counting as a bad answer.
TEST_F(PromptInput, YesNoQuestionsReadAPipe) {
    const std::string bad = "*** Incorrect input. Try again.\n";
    const struct Row {
        std::string input;
        bool yes;
        std::string out;
        std::string err;
    } rows[] = {
        {"y\n", true, "Go? ", ""},
        {"  yes\n", true, "Go? ", ""},
        {"N\n", false, "Go? ", ""},
        {"x\nY\n", true, "Go? " + bad + "Go? ", ""},
        {"a\nb\nc\ny\n", false, "Go? " + bad + "Go? " + bad + "Go? " + bad, "Too many failures. Try later!\n"},
        {"", false, "Go? " + bad + "Go? " + bad + "Go? " + bad, "Too many failures. Try later!\n"},
        {"x\n", false, "Go? " + bad + "Go? " + bad + "Go? " + bad, "Too many failures. Try later!\n"},
        {"y", true, "Go? ", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        Feed(row.input);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(row.yes, P::PromptForConfirmation("Go? "));
        EXPECT_EQ(row.out, ::testing::internal::GetCapturedStdout());
        EXPECT_EQ(row.err, Err());
        EXPECT_EQ(P::AnswerMissing(), row.err.find("No answer") != std::string::npos);
        TearDown();
    }
    const struct ReplaceRow {
        std::string input;
        WritableFileOperation operation;
        bool replace;
    } replaceRows[] = {
        {"y\n", kWritableFilePrompt, true},   {"n\n", kWritableFilePrompt, false},
        {"", kWritableFilePrompt, false},     {"x\nx\nx\ny\n", kWritableFilePrompt, false},
        {"", kWritableFileReplace, true},     {"y\n", kWritableFileSkip, false},
    };
    for (const ReplaceRow& row : replaceRows) {
        SCOPED_TRACE(row.input);
        Feed(row.input);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(row.replace, P::IsWritableFileToBeReplaced(CZQString("/tmp/f"), row.operation));
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(row.operation == kWritableFilePrompt,
                  out.rfind("/tmp/f is writable, replace it? (y/n): ", 0) == 0)
            << out;
        Err();
        TearDown();
    }
}

// The question about a local copy the engine calls writable says what the
// copy is: one that is read-only, or a link, is asked about only as a file
// its folder's metadata does not record (a file of the user's own).
TEST_F(PromptInput, TheWritableQuestionSaysWhatTheFileIs) {
    tmoxtest::TempDir dir;
    const std::string writable = dir.write("w.txt", "x"), readOnly = dir.write("r.txt", "x");
    ASSERT_EQ(0, ::chmod(readOnly.c_str(), 0444));
    const std::string link = dir.file("l");
    ASSERT_EQ(0, ::symlink("w.txt", link.c_str()));
    const struct Row {
        std::string path;
        const char* asked;
    } rows[] = {
        {writable, " is writable, replace it? (y/n): "},
        {readOnly, " is a read-only file that its folder's metadata does not record, replace it? (y/n): "},
        {link, " is a symbolic link that its folder's metadata does not record, replace it? (y/n): "},
        {dir.file("gone"), " is writable, replace it? (y/n): "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        Feed("n\n");
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(P::IsWritableFileToBeReplaced(CZQString(row.path.c_str()), kWritableFilePrompt));
        EXPECT_EQ(row.path + row.asked, ::testing::internal::GetCapturedStdout());
        Err();
        TearDown();
    }
}

// Once the end of input has been said, later questions about local files
// and the line questions are not asked: each answers no at once. A new
// console input starts afresh.
TEST_F(PromptInput, EndOfInputIsSaidOnceAndAsksNoMore) {
    Feed("");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(P::IsModifiedFileToBeReplaced(CZQString("/w/a.c"), kWritableFilePrompt));
    EXPECT_FALSE(P::IsModifiedFileToBeReplaced(CZQString("/w/b.c"), kWritableFilePrompt));
    EXPECT_FALSE(P::IsRemovedModifiedFileToBeReplaced(CZQString("/w/c.c"), kWritableFilePrompt));
    std::string line = "kept";
    EXPECT_FALSE(P::AskConsoleLine(CZQString("Continue? "), line));
    EXPECT_EQ(line, "");
    // Replace and Skip still answer without asking.
    EXPECT_TRUE(P::IsModifiedFileToBeReplaced(CZQString("/w/d.c"), kWritableFileReplace));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "/w/a.c is modified, replace it? (y/n): ");
    EXPECT_EQ(Err(), "No answer: the input has ended.\n");
    EXPECT_TRUE(P::AnswerMissing());
    TearDown();

    Feed("ya\n");
    EXPECT_FALSE(P::AnswerMissing());
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(P::AskConsoleLine(CZQString("Continue? "), line));
    EXPECT_EQ(line, "ya");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Continue? ");
    // The next line question meets the end.
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(P::AskConsoleLine(CZQString("Continue? "), line));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Continue? ");
    EXPECT_EQ(Err(), "No answer: the input has ended.\n");
    EXPECT_TRUE(P::AnswerMissing());
}

TEST_F(PromptInput, APasswordFromAPipeTakesItsLineOnly) {
    // Its line is read (nothing echoed), so the next question gets the next
    // line, never the password.
    struct Case {
        std::string input;
        std::string password;
        std::string next;
    } cases[] = {
        {"secret\nnext\n", "secret", "next"},
        {"se\tcret\r\nnext\r\n", "secret", "next"},
        {"\nnext\n", "", "next"},
        {"last", "last", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Feed(c.input);
        CZQString password("old");
        EXPECT_TRUE(P::PromptForPasswd("Password: ", password));
        CZQString next, error;
        P::PromptForInput("Next: ", next, error, true);
        EXPECT_EQ(Err(), "Password: \nNext: ");
        EXPECT_EQ(std::string(password.GetSafeStringPtr()), c.password);
        EXPECT_EQ(std::string(next.GetSafeStringPtr()), c.next);
        TearDown();
    }

    // Without any input there is nothing to read and nothing is asked.
    P::SetConsoleInput(-1);
    ::testing::internal::CaptureStderr();
    CZQString none("old");
    EXPECT_TRUE(P::PromptForPasswd("Password: ", none));
    EXPECT_EQ(Err(), "Password: Could not set attributes\n\n");
    EXPECT_TRUE(none.IsEmpty());
    TearDown();

    // A new password is never taken from a pipe: it cannot be typed unseen.
    CZQString password;
    Feed("a\nb\n");
    CZQString error;
    EXPECT_FALSE(P::RepeatPasswdInput("New: ", "Again: ", "Mismatch", password, error));
    Err();
    EXPECT_EQ(std::string(error.GetSafeStringPtr()), "Too many failures - try later.\n");
}

TEST_F(PromptInput, ElectronicSignature) {
    Feed("ann\npw\nbecause\n");
    CZQString user, password, reason, error;
    EXPECT_TRUE(P::PromptForElectronicSignature(CZQString("Header"), CZQString("Approve"), true, user, password,
                                                reason, error));
    std::string err = Err();
    EXPECT_EQ(std::string(user.GetSafeStringPtr()), "ann");
    // From a pipe the password takes its own line; the reason is the next.
    EXPECT_EQ(std::string(password.GetSafeStringPtr()), "pw");
    EXPECT_EQ(std::string(reason.GetSafeStringPtr()), "because");
    EXPECT_EQ(err.rfind("Header\nSignature required:\n\"Approve\"\nUsername: Password: ", 0), 0u) << err;
    TearDown();

    Feed("");
    user = password = reason = CZQString();
    error = "x";
    EXPECT_FALSE(P::PromptForElectronicSignature(CZQString(), CZQString("Approve"), false, user, password, reason,
                                                 error));
    Err();
    EXPECT_EQ(std::string(error.GetSafeStringPtr()), "Signature canceled.");
}

}  // namespace

#include <pty.h>
#include <termios.h>

#include <thread>

namespace {

// Prompts on a terminal: a pseudo-terminal whose master side types the answers.
class TerminalInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&m_master, &m_slave, nullptr, nullptr, nullptr), 0);
        P::SetConsoleInput(m_slave);
    }
    void TearDown() override {
        P::SetConsoleInput(0);
        if (m_master >= 0) close(m_master);
        close(m_slave);
    }
    void Type(const std::string& bytes) {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    int m_master = -1;
    int m_slave = -1;
};

TEST_F(TerminalInput, YesNoAnswers) {
    Type("x\n  Yes please\n");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(P::PromptForConfirmation("Go? "));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Go? *** Incorrect input. Try again.\nGo? ");

    Type("a\nb\nc\n");
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(P::PromptForConfirmation("Go? "));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Too many failures. Try later!\n");

    Type("maybe\nN\n");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(P::IsWritableFileToBeReplaced(CZQString("/w/f.c"), kWritableFilePrompt));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "/w/f.c is writable, replace it? (y/n): *** incorrect input ***\n"
              "/w/f.c is writable, replace it? (y/n): ");

    Type("y\n");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(P::IsModifiedFileToBeReplaced(CZQString("/w/f.c"), kWritableFilePrompt));
    ::testing::internal::GetCapturedStdout();
}

TEST_F(TerminalInput, ReplaceQuestionEndsWhenTheTerminalCloses) {
    Type("what\n");
    close(m_master);
    m_master = -1;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(P::IsRemovedModifiedFileToBeReplaced(CZQString("/w/f.c"), kWritableFilePrompt));
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
}

TEST_F(TerminalInput, PasswordIsReadWithoutEcho) {
    ::testing::internal::CaptureStderr();
    // Types once the prompt has switched echo off (pending input is flushed then).
    std::thread typist([this] {
        termios t;
        do {
            tcgetattr(m_slave, &t);
            std::this_thread::yield();
        } while (t.c_lflag & ECHO);
        Type("pa\tss\n");
    });
    CZQString password;
    EXPECT_TRUE(P::PromptForPasswd("Password: ", password));
    typist.join();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Password: ****\n");
    EXPECT_EQ(std::string(password.GetSafeStringPtr()), "pass");
    termios after;
    ASSERT_EQ(tcgetattr(m_slave, &after), 0);
    EXPECT_TRUE(after.c_lflag & ECHO);  // restored
}

}  // namespace
