/*
 * Builds small source trees in temporary folders, runs the dialog search on them and compares the
 * sets of class names it returns. A shared header text supplies the classes, and the rows of the
 * main test add different uses of them, so a failure points to one form of code. The list
 * comparison and the stripping are tested on values in memory, without files.
 */
#include "architecture/DialogCheck.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

using tmoxdialogs::CompareWithKnown;
using tmoxdialogs::FindDialogs;
using tmoxtest::TempDir;

namespace {

// Two dialogs and a window below gui/: the first derives through a base of
// the tree, the window from QMainWindow; Plain is no dialog.
const char kHeaders[] =
    "class CBaseDlg : public QDialog { };\n"
    "class CFooDlg final : public CBaseDlg, private Helper<int, long> { };\n"
    "class EXPORT CBarWindow : public QMainWindow { };\n"
    "struct Plain : public QObject { };\n";

// The text in what labels the row in a failure. unmade is the exact set expected, so a
// construction missed and one wrongly seen both fail.
struct Row {
    const char* what;
    const char* source;           // gui/x/Use.cpp (or the folder named in it)
    std::set<std::string> unmade;  // of CBaseDlg, CFooDlg, CBarWindow
};

}  // namespace

TEST(DialogCheck, WhatCountsAsConstructing) {
    const std::set<std::string> all = {"CBaseDlg", "CFooDlg", "CBarWindow"};
    // Making CFooDlg also takes CBaseDlg off the unmade set through inheritance, but making
    // CBaseDlg leaves CFooDlg on it. Apart from the empty first row, the rows that expect all
    // three hold code or text that names the classes without making an object.
    const std::vector<Row> rows = {
        {"nothing", "", all},
        {"new, and a subclass made makes its base", "auto* d = new CFooDlg(this);", {"CBarWindow"}},
        {"new without arguments", "w = new CBarWindow;", {"CBaseDlg", "CFooDlg"}},
        {"an object with arguments", "void F() { CFooDlg dialog(this, doc); dialog.exec(); }", {"CBarWindow"}},
        {"an object with braces, a member", "CFooDlg d{this}; struct S { CBarWindow m_window; };", {}},
        {"make_unique", "auto d = std::make_unique<CBarWindow>(nullptr);", {"CBaseDlg", "CFooDlg"}},
        {"the command runner", "MOXRunHeldDialogCommand<CBarWindow>(*this, this);", {"CBaseDlg", "CFooDlg"}},
        {"the base alone", "CBaseDlg base(this);", {"CFooDlg", "CBarWindow"}},
        {"pointers, references, members and templates make nothing",
         "CFooDlg* p = nullptr; const CFooDlg& r = *p; CFooDlg::Run(); QPointer<CBarWindow> w; "
         "std::unique_ptr<CFooDlg> u; p->~CFooDlg(); CFooDlg::CFooDlg(QWidget* parent) {}",
         all},
        {"comments and texts make nothing",
         "// new CFooDlg(this)\n/* CBarWindow w(this); */ const char* t = \"new CFooDlg(x)\"; char c = '\"';",
         all},
        {"a forward declaration and a friend make nothing", "class CFooDlg; friend class CBarWindow;", all},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh root for each row keeps the Use.cpp of an earlier row from counting.
        TempDir root;
        root.write("gui/x/Dialogs.h", kHeaders);
        root.write("gui/x/Use.cpp", row.source);
        const tmoxdialogs::Findings found = FindDialogs(root.path());
        // The header is the same in each row, so the classes found must not vary with the source,
        // and Plain must not be among them.
        EXPECT_EQ(found.classes, all);
        EXPECT_EQ(found.unconstructed, row.unmade);
    }
}

TEST(DialogCheck, ConstructionsOutsideTheProductDoNotCount) {
    TempDir root;
    root.write("gui/x/Dialogs.h", kHeaders);
    // These constructions lie outside the product folders and count for nothing. The integration/
    // file makes CBarWindow, which leaves the two dialogs.
    root.write("tests/gui/x/Dialogs_test.cpp", "CFooDlg dialog(nullptr); auto* w = new CBarWindow;");
    root.write("integration/Host.cpp", "CBarWindow window(nullptr);");
    const tmoxdialogs::Findings found = FindDialogs(root.path());
    EXPECT_EQ(found.unconstructed, (std::set<std::string>{"CBaseDlg", "CFooDlg"}));
}

// The list of known unconstructed classes only shrinks: a new one, one made
// now and one gone each name the class.
TEST(DialogCheck, TheKnownListOnlyShrinks) {
    tmoxdialogs::Findings found;
    found.classes = {"CMadeDlg", "CNewDlg", "CKnownDlg", "CNowMadeDlg"};
    found.unconstructed = {"CNewDlg", "CKnownDlg"};
    // A list equal to the unconstructed set gives no message, and neither does CMadeDlg, which is
    // constructed and not listed.
    EXPECT_EQ(CompareWithKnown(found, {"CKnownDlg", "CNewDlg"}), std::vector<std::string>{});
    EXPECT_EQ(CompareWithKnown(found, {"CKnownDlg", "CNowMadeDlg", "CGoneDlg"}),
              (std::vector<std::string>{
                  "CGoneDlg: listed as unconstructed but no longer a dialog or window class; take it off the list",
                  "CNewDlg: a dialog or window class that no product code constructs; give it the command or "
                  "button that opens it",
                  "CNowMadeDlg: constructed now; take it off the list of unconstructed classes"}));
}

TEST(DialogCheck, StrippingKeepsLinesAndCode) {
    // The letters b, c, f, i and j stand inside comments or literals. The separator in 0x1'000
    // must not open a character literal: that literal would end at the quote before j and leave j
    // in the text.
    const std::string text = "a // b\n\"c\\\"d\" e /* f\ng */ h R\"x(i)\")x\" 0x1'000 'j'";
    const std::string stripped = tmoxdialogs::StripCommentsAndTexts(text);
    // Blanking must replace characters and not remove them, or positions would shift.
    ASSERT_EQ(stripped.size(), text.size());
    EXPECT_EQ(stripped.find('b'), std::string::npos);
    EXPECT_EQ(stripped.find('c'), std::string::npos);
    EXPECT_EQ(stripped.find('f'), std::string::npos);
    EXPECT_EQ(stripped.find('i'), std::string::npos);
    EXPECT_EQ(stripped.find('j'), std::string::npos);
    for (char kept : {'a', 'e', 'h', '\n'}) EXPECT_NE(stripped.find(kept), std::string::npos) << kept;
}
