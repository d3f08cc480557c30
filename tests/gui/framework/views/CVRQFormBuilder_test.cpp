// Forms loaded at run time: the table's class names become the client's
// widgets, every other name (a different letter case too) Qt's.
#include <QBuffer>
#include <QTextEdit>
#include <QtTest>

#include "gui/framework/views/CMOXQTextEdit.h"
#include "gui/framework/views/CVRQFormBuilder.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "support/qt/QtTestMain.h"

namespace {

// Loads one form from memory through CVRQFormBuilder and checks which class each named widget
// comes out as. The test finds the widgets by the names written here, so renaming one means
// changing the lookup below too. The customwidgets part gives a Qt base for class names Qt does
// not know. QTextEdit is replaced as well although it has no entry there, and qtextedit differs
// from it just in letter case.
const char kForm[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>IssueForm</class>
 <widget class="QWidget" name="IssueForm">
  <layout class="QVBoxLayout" name="layout">
   <item>
    <widget class="CVRQTabWidget" name="tabs">
     <property name="enableTabTearOff"><bool>true</bool></property>
     <widget class="QWidget" name="details">
      <attribute name="title"><string>Details</string></attribute>
     </widget>
    </widget>
   </item>
   <item><widget class="QTextEdit" name="description">
     <property name="plainText"><string>see www.example.com</string></property>
   </widget></item>
   <item><widget class="CVRQWYSIWYGEditor" name="wysiwyg"/></item>
   <item><widget class="CVRQtTinyMCEEditor" name="tiny"/></item>
   <item><widget class="CZQQtTinyMCEEditor" name="tinyToo"/></item>
   <item><widget class="qtextedit" name="lowerCase"/></item>
   <item><widget class="QLineEdit" name="summary"/></item>
  </layout>
 </widget>
 <customwidgets>
  <customwidget><class>CVRQTabWidget</class><extends>QTabWidget</extends><header>CVRQTabWidget.h</header><container>1</container></customwidget>
  <customwidget><class>CVRQWYSIWYGEditor</class><extends>QTextEdit</extends><header>x.h</header></customwidget>
  <customwidget><class>CVRQtTinyMCEEditor</class><extends>QTextEdit</extends><header>x.h</header></customwidget>
  <customwidget><class>CZQQtTinyMCEEditor</class><extends>QTextEdit</extends><header>x.h</header></customwidget>
 </customwidgets>
</ui>
)";

}  // namespace

class CVRQFormBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void tableNamesBecomeOurWidgets() {
        QByteArray bytes(kForm);
        // The buffer reads straight from bytes and makes no copy, so bytes has to outlive it.
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        CVRQFormBuilder builder;
        // Loaded without a parent, so this pointer is the owner of the form, and all its child
        // widgets go with it.
        std::unique_ptr<QWidget> form(builder.load(&device, nullptr));
        QVERIFY2(form, qPrintable(builder.errorString()));
        // Looked up as a plain QWidget, so the cast on the next line is what tests the class.
        auto* tabs = form->findChild<QWidget*>(QStringLiteral("tabs"));
        QVERIFY(qobject_cast<CVRQTabWidget*>(tabs));
        QVERIFY(qobject_cast<CVRQTabWidget*>(tabs)->GetEnableTabTearOff());
        // The page named details has to arrive as a tab, not just as a child widget.
        QCOMPARE(qobject_cast<CVRQTabWidget*>(tabs)->count(), 1);
        for (const char* name : {"description", "wysiwyg", "tiny", "tinyToo"})
            QVERIFY2(qobject_cast<CMOXQTextEdit*>(form->findChild<QWidget*>(QLatin1String(name))), name);
        // findChild matches subclasses too, so the client's editor is found under its Qt base. The
        // text shows that the form's properties reach the replacement.
        QCOMPARE(form->findChild<QTextEdit*>(QStringLiteral("description"))->toPlainText(),
                 QStringLiteral("see www.example.com"));
        // The typed lookup gives null when no CMOXQTextEdit has this name.
        QVERIFY(!form->findChild<CMOXQTextEdit*>(QStringLiteral("lowerCase")));
        QVERIFY(form->findChild<QWidget*>(QStringLiteral("summary"))->inherits("QLineEdit"));
    }
};
TMOX_QTEST_CLASS(CVRQFormBuilderTest)

#include "CVRQFormBuilder_test.moc"
