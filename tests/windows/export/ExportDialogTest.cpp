/*
 * Exercises the export dialog from opening to closing: its form, its pop-up rows, how stored
 * settings become checked choices, when OK is enabled, and what OK, Cancel, Escape and a window
 * close leave in the application object and the preferences file. Tests put settings into the
 * application object, call open(), act through choose() or simulated input, and read the results
 * back. Settings must be in place before open(), since the dialog takes them over while opening. A
 * closed dialog goes by a deferred delete, so tests that open another one send those events by
 * hand.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include "ChoiceChecks.h"
#include "ExportFixture.h"
#include "app/Pictures.h"
#include "text/moToolbox.h"
#include "windows/export/Dlg_Export.h"
#include "windows/export/core/ExportFormats.h"

using namespace ferrovane;

namespace {

class ExportDialog : public ferrovane::testing::ExportFixture {
protected:
    // A test may end with the dialog still open. Deleting it in the destructor body comes before
    // the members are destroyed, so the window that ParentWindow points to still exists at that
    // moment. If the dialog is already gone, the pointer is null and delete does nothing.
    ~ExportDialog() override
    {
        delete dialog.data();
        // Outside a running event loop a deferred delete waits until it is sent explicitly;
        // without this, objects could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The keyword class is needed because the function Dlg_Export() has the same name as the type
    // and hides it. ParentWindow is set only after the dialog was made, so the window's lists can
    // be read only from then on; tests of OK's state at opening therefore call show() after
    // open().
    class Dlg_Export* open()
    {
        dialog = Dlg_Export();
        dialog->ParentWindow = &window;
        return dialog;
    }
    void addRow(ResultList l)
    {
        window.list(l).append({QStringLiteral("a@b.c"), QStringLiteral("http://b.c/"), {}});
    }
    // A user's click on a choice.
    static void choose(QAbstractButton* b) { b->click(); }
    // Qt emits activated() for a user's pick but not for setCurrentIndex(), so it has to be
    // emitted here. The index is set first so that a handler reading the current row finds the new
    // one.
    static void choose(QComboBox* popup, int row)
    {
        popup->setCurrentIndex(row);
        emit popup->activated(row);
    }

    ferrovane::testing::CrawlWindowStandIn window;
    QPointer<class Dlg_Export> dialog;
};

TEST_F(ExportDialog, FormAsDesigned)
{
    auto* d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Export"));
    EXPECT_EQ(d->size(), QSize(548, 354));
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_EQ(d->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);

    // One expected child widget. A null text means there is nothing to compare, while "" demands
    // an empty text, as on the radio buttons, whose wording sits in a separate label.
    struct Row {
        const char* name;
        const char* kind;
        QRect geometry;
        const char* text;
    };
    // The width of these two labels depends on the font at run time, so it is measured: the text
    // width cut to whole pixels, plus 5. For a text 97 pixels wide the label gets 102, and the
    // pop-up beside it starts at 20 + 102 = 122.
    const int delimiterLabel = int(moToolbox::Graph_GetTextSizeinPixels("Field Delimiter:", "System", 0,
                                                                        false))
                               + 5;
    const int encodingLabel = int(moToolbox::Graph_GetTextSizeinPixels("Text Encoding:", "System", 0, false))
                              + 5;
    // The order of these rows matters: it is compared below with the order of the dialog's
    // children. Qt's default tab order follows creation, so moving a row here stands for moving a
    // stop of the Tab key.
    const Row rows[] = {
        {"StaticText11", "QLabel", {61, 103, 197, 20}, "Duplicates"},
        {"Canvas1", "ferrovane::Canvas", {43, 105, 16, 16}, nullptr},
        {"RB_Dup", "QRadioButton", {20, 102, 22, 20}, ""},
        {"StaticText41", "QLabel", {61, 76, 197, 19}, "Bad Addresses"},
        {"Canvas2", "ferrovane::Canvas", {43, 78, 16, 16}, nullptr},
        {"RB_Bad", "QRadioButton", {20, 75, 22, 20}, ""},
        {"StaticText21", "QLabel", {60, 49, 198, 20}, "Valid Addresses"},
        {"Canvas3", "ferrovane::Canvas", {42, 51, 16, 16}, nullptr},
        {"RB_Valid", "QRadioButton", {20, 48, 22, 20}, ""},
        {"PB_Ok", "QPushButton", {443, 314, 85, 20}, "OK"},
        {"PB_Cancel", "QPushButton", {350, 314, 85, 20}, "Cancel"},
        {"Label1", "QLabel", {20, 14, 238, 20}, "Results"},
        {"Separator1", "QFrame", {20, 38, 238, 5}, nullptr},
        {"Label2", "QLabel", {290, 14, 238, 20}, "Fields"},
        {"Separator2", "QFrame", {290, 38, 238, 5}, nullptr},
        {"CK_Email", "QCheckBox", {290, 49, 238, 20}, "E-mail Address"},
        {"CK_URL", "QCheckBox", {290, 75, 238, 20}, "URL"},
        {"CK_Title", "QCheckBox", {290, 101, 238, 20}, "Page Title"},
        {"Popup_FieldDelimiter", "QComboBox", {20 + delimiterLabel, 237, 115, 19}, nullptr},
        {"StaticText1", "QLabel", {20, 238, delimiterLabel, 20}, "Field Delimiter:"},
        {"Label3", "QLabel", {20, 148, 100, 20}, "Options"},
        {"CK_ColumnHeaders", "QCheckBox", {20, 183, 508, 20}, "Include column headers"},
        {"CK_EncloseEmailInAngleBrackets",
         "QCheckBox",
         {20, 207, 508, 20},
         "Enclose the email address in angle brackets (eg. <user@example.com>)"},
        {"Popup_Encoding", "QComboBox", {20 + encodingLabel, 271, 350, 20}, nullptr},
        {"StaticText19", "QLabel", {20, 272, encodingLabel, 20}, "Text Encoding:"},
        {"Separator3", "QFrame", {20, 171, 508, 5}, nullptr},
    };
    const QObjectList children = d->children();
    QStringList order;
    // children() can also hold objects that are not widgets, such as layouts or actions; the cast
    // leaves them out of the comparison.
    for (QObject* c : children)
        if (qobject_cast<QWidget*>(c))
            order << c->objectName();
    QStringList expectedOrder;
    for (const Row& r : rows) {
        expectedOrder << QLatin1String(r.name);
        auto* w = d->findChild<QWidget*>(QLatin1String(r.name));
        ASSERT_TRUE(w) << r.name;
        EXPECT_STREQ(w->metaObject()->className(), r.kind) << r.name;
        EXPECT_EQ(w->geometry(), r.geometry) << r.name;
        if (!r.text)
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(l->text(), QLatin1String(r.text)) << r.name;
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->text(), QLatin1String(r.text)) << r.name;
        }
    }
    EXPECT_EQ(order, expectedOrder) << "created in tab order";
    for (const char* bold : {"Label1", "Label2", "Label3"})
        EXPECT_TRUE(d->findChild<QLabel*>(QLatin1String(bold))->font().bold()) << bold;
    EXPECT_FALSE(d->StaticText21()->font().bold());
    EXPECT_EQ(d->StaticText21()->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Qt picture objects that share their data have the same cacheKey(), so equal keys prove the
    // same picture without comparing pixels.
    EXPECT_EQ(d->Canvas1()->backdrop().cacheKey(), Icon_Cards().cacheKey());
    EXPECT_EQ(d->Canvas2()->backdrop().cacheKey(), Icon_KO_Thick().cacheKey());
    EXPECT_EQ(d->Canvas3()->backdrop().cacheKey(), Icon_OK_Thick().cacheKey());
    EXPECT_EQ(d->Canvas1()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(d->PB_Ok()->isDefault());
    EXPECT_FALSE(d->PB_Cancel()->isDefault());
}

// Two openings in a row: rows added to something that outlives the first dialog would show up as
// 96 encodings or 10 delimiters the second time.
TEST_F(ExportDialog, PopupsHoldTheirRowsAndTagsAndAreNotDoubled)
{
    for (int opening = 0; opening < 2; ++opening) {
        // This value belongs to no delimiter row. Opening has to replace it with the character of
        // the selected row 0, the tab, as checked further down.
        app->Prefs_ExportDelimiter = QStringLiteral("x");
        auto* d = open();
        QComboBox* enc = d->Popup_Encoding();
        const QList<exporting::EncodingRow> rows = exporting::encodingRows();
        ASSERT_EQ(enc->count(), 48);
        for (int i = 0; i < 48; ++i) {
            EXPECT_EQ(enc->itemData(i).toLongLong(), rows[i].tag) << i;
            EXPECT_EQ(enc->itemText(i), rows[i].text) << i;
            // This text in this role is the mark by which QComboBox recognises a separator when
            // drawing. Whether the item can be chosen depends on its flags instead, so both are
            // checked.
            const bool separator = enc->itemData(i, Qt::AccessibleDescriptionRole).toString() == u"separator";
            EXPECT_EQ(separator, rows[i].isSeparator()) << i;
            // A separator cannot be chosen.
            const Qt::ItemFlags flags = enc->model()->flags(enc->model()->index(i, 0));
            EXPECT_EQ(bool(flags & Qt::ItemIsEnabled), !rows[i].isSeparator()) << i;
        }
        EXPECT_EQ(enc->currentIndex(), 0);
        QComboBox* del = d->Popup_FieldDelimiter();
        ASSERT_EQ(del->count(), 5);
        EXPECT_EQ(del->itemText(0), QStringLiteral("Tab"));
        EXPECT_EQ(del->itemText(4), QStringLiteral("Space"));
        EXPECT_EQ(del->itemData(3).toLongLong(), 3);
        EXPECT_EQ(del->currentIndex(), 0);
        EXPECT_EQ(app->Prefs_ExportDelimiter, QStringLiteral("\t"));
        d->PB_Cancel()->click();
        // Closing only schedules the deletion. Without sending it here, the next pass would be
        // handed the old dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << "closing destroys the dialog";
    }
}

// Dlg_Export() returns the open dialog, or a new one once that is gone. The second dialog is not
// compared with the first, since freed memory may be reused and its address proves nothing.
TEST_F(ExportDialog, OneDialogAtATime)
{
    auto* first = open();
    EXPECT_EQ(Dlg_Export(), first);
    first->PB_Cancel()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* second = open();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(Dlg_Export(), second);
}

// The label or picture beside a list choice selects it, and OK follows; every radio button and
// check box has a name for assistive technologies.
TEST_F(ExportDialog, ListChoicesAreTakenByTheirLabelsAndNamed)
{
    // Only the bad list gets a row, so the state of OK tells which list a click has chosen.
    addRow(ResultList::Bad);
    auto* d = open();
    d->show();
    using ferrovane::testing::Choice;
    // The helper returns the choices that failed, so an empty list means success; the same holds
    // for unnamedChoices() below.
    EXPECT_EQ(
        ferrovane::testing::choicesNotTakenByTheirLabels(d, {Choice{"RB_Valid", "StaticText21", "Canvas3"},
                                                             Choice{"RB_Bad", "StaticText41", "Canvas2"},
                                                             Choice{"RB_Dup", "StaticText11", "Canvas1"}}),
        QStringList());
    QTest::mouseClick(d->StaticText41(), Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_TRUE(d->PB_Ok()->isEnabled()) << "the bad list has rows";
    QTest::mouseClick(d->Canvas1(), Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_FALSE(d->PB_Ok()->isEnabled()) << "the duplicate list has none";
    EXPECT_EQ(ferrovane::testing::unnamedChoices(d), QStringList());
    EXPECT_EQ(d->RB_Valid()->accessibleName(), QStringLiteral("Valid Addresses"));
}

TEST_F(ExportDialog, OkRightAfterOpeningOnDefaultsStoresAndSavesTheDefaults)
{
    app->Prefs_ExportDelimiter.clear();
    // The dialog starts with the valid list and the address field chosen, so one valid row is
    // enough to enable OK.
    addRow(ResultList::Valid);
    auto* d = open();
    d->show();
    EXPECT_TRUE(d->RB_Valid()->isChecked());
    EXPECT_TRUE(d->PB_Ok()->isEnabled());
    d->PB_Ok()->click();
    EXPECT_EQ(app->Prefs_ExportResults, 1);
    EXPECT_EQ(app->Prefs_ExportFields, QStringLiteral("1;0;0"));
    EXPECT_EQ(app->Prefs_ExportDelimiter, QStringLiteral("\t"));
    // Even the None row hands over a real encoding and not a nil one; only the stored tag, -1,
    // tells that None was chosen.
    EXPECT_EQ(app->Exportation_Encoding, moToolbox::Internet_CharsetToEncoding(QStringLiteral("None")));
    EXPECT_FALSE(app->Exportation_Encoding.isNil());
    EXPECT_TRUE(app->Exportation_Headers);
    EXPECT_FALSE(app->Exportation_EncloseEmail);
    EXPECT_EQ(app->Exportation_SelectedEncoding, -1);
    EXPECT_EQ(app->Exportation_SelectedDelimiter, 0);
    // A saved line is the key, an equals sign, a tab and the value. The delimiter is saved as its
    // tag 0, not as the tab character it stands for.
    const QStringList expected = {
        "Export_ResultType=\t1",           "Export_SelectedFields=\t1;0;0", "Export_SelectedEncoding=\t-1",
        "Export_IncludeColumnHeaders=\t1", "Export_EncloseEmail=\t0",       "Export_Delimiter=\t0",
    };
    EXPECT_EQ(savedLines({"Export_ResultType=", "Export_SelectedFields=", "Export_SelectedEncoding=",
                          "Export_IncludeColumnHeaders=", "Export_EncloseEmail=", "Export_Delimiter="}),
              expected);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(ExportDialog, ChoicesAreRestoredFromTheApplicationObject)
{
    struct Case {
        qint64 results;
        const char* fields;
        qint64 encodingTag;
        qint64 delimiterTag;
        const char* chosenList;
        bool email, url, title;
        int encodingRow;
        int delimiterRow;
    };
    // Tags are not row numbers: tag 50 sits in row 14 and tag 25 in row 36. No row has encoding
    // tag 15 or delimiter tag 9, so both pop-ups fall back to row 0, and results 0 and 7 fall back
    // to the valid list. Fields missing at the end count as not chosen, so "1" means the address
    // alone.
    const Case cases[] = {
        {2, "0;1;0", 50, 4, "RB_Bad", false, true, false, 14, 4},
        {3, "1", 25, 1, "RB_Dup", true, false, false, 36, 1},
        {0, "1;1;1", 15, 9, "RB_Valid", true, true, true, 0, 0},
        {7, "", 21, 3, "RB_Valid", false, false, false, 27, 3},
    };
    for (const Case& c : cases) {
        app->Prefs_ExportResults = c.results;
        app->Prefs_ExportFields = QString::fromLatin1(c.fields);
        app->Exportation_SelectedEncoding = c.encodingTag;
        app->Exportation_SelectedDelimiter = c.delimiterTag;
        // Both values are the opposite of the defaults (headers on, brackets off), so the checks
        // below cannot pass on defaults.
        app->Exportation_Headers = false;
        app->Exportation_EncloseEmail = true;
        auto* d = open();
        EXPECT_TRUE(d->findChild<QRadioButton*>(QLatin1String(c.chosenList))->isChecked()) << c.results;
        // The sum of the three states must be 1: a fallback must not leave all buttons clear.
        EXPECT_EQ(int(d->RB_Valid()->isChecked()) + d->RB_Bad()->isChecked() + d->RB_Dup()->isChecked(), 1);
        EXPECT_EQ(d->CK_Email()->isChecked(), c.email) << c.fields;
        EXPECT_EQ(d->CK_URL()->isChecked(), c.url) << c.fields;
        EXPECT_EQ(d->CK_Title()->isChecked(), c.title) << c.fields;
        EXPECT_FALSE(d->CK_ColumnHeaders()->isChecked());
        EXPECT_TRUE(d->CK_EncloseEmailInAngleBrackets()->isChecked());
        EXPECT_EQ(d->Popup_Encoding()->currentIndex(), c.encodingRow) << c.encodingTag;
        EXPECT_EQ(d->Popup_FieldDelimiter()->currentIndex(), c.delimiterRow) << c.delimiterTag;
        d->PB_Cancel()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The opening evaluates OK: stored fields that choose none, or a chosen list without rows, open
// the dialog with OK disabled.
TEST_F(ExportDialog, OpeningEvaluatesOk)
{
    addRow(ResultList::Bad);
    struct Case {
        qint64 results;
        const char* fields;
        bool ok;
    };
    // The first two cases fail for want of a field although the bad list has a row; the third has
    // a field, but its valid list is empty.
    for (const Case& c : {Case{2, "0;0;0", false}, Case{2, "", false}, Case{1, "1;0;0", false},
                          Case{2, "1;0;0", true}, Case{2, "0;0;1", true}}) {
        app->Prefs_ExportResults = c.results;
        app->Prefs_ExportFields = QString::fromLatin1(c.fields);
        auto* d = open();
        d->show();
        EXPECT_EQ(d->PB_Ok()->isEnabled(), c.ok) << c.results << " " << c.fields;
        d->PB_Cancel()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ExportDialog, OkNeedsAFieldAndRowsInTheChosenList)
{
    addRow(ResultList::Bad);
    auto* d = open();
    // The address is checked on opening, so this click clears the only chosen field.
    choose(d->CK_Email());
    EXPECT_FALSE(d->PB_Ok()->isEnabled()) << "no field";
    choose(d->CK_Title());
    EXPECT_FALSE(d->PB_Ok()->isEnabled()) << "the valid list is empty";
    choose(d->RB_Bad());
    EXPECT_TRUE(d->PB_Ok()->isEnabled());
    choose(d->RB_Dup());
    EXPECT_FALSE(d->PB_Ok()->isEnabled());

    // Rows that arrive later count only at the next change.
    addRow(ResultList::Duplicate);
    EXPECT_FALSE(d->PB_Ok()->isEnabled());
    // The title is still checked from before; this click merely causes the evaluation that finds
    // the new duplicate row.
    choose(d->CK_URL());
    EXPECT_TRUE(d->PB_Ok()->isEnabled());
    // With the title off, the URL alone still satisfies OK; the next click removes the last field.
    choose(d->CK_Title());
    choose(d->CK_URL());
    EXPECT_FALSE(d->PB_Ok()->isEnabled());

    // The header and bracket options and the pop-ups do not evaluate OK.
    choose(d->CK_ColumnHeaders());
    choose(d->CK_EncloseEmailInAngleBrackets());
    choose(d->Popup_FieldDelimiter(), 2);
    EXPECT_FALSE(d->PB_Ok()->isEnabled());
}

TEST_F(ExportDialog, OkHandsOverTheChoices)
{
    auto* d = open();
    choose(d->RB_Dup());
    choose(d->CK_Email());
    choose(d->CK_Title());
    choose(d->CK_EncloseEmailInAngleBrackets());
    choose(d->Popup_FieldDelimiter(), 4);
    // The delimiter character reaches the application object as soon as the row is picked, before
    // OK.
    EXPECT_EQ(app->Prefs_ExportDelimiter, QStringLiteral(" "));
    choose(d->Popup_Encoding(), 27);
    // No list has rows here, so OK would be disabled, and click() does nothing on a disabled
    // button. Enabling it by hand lets the test reach the hand-over.
    d->PB_Ok()->setEnabled(true);
    d->PB_Ok()->click();
    EXPECT_EQ(app->Prefs_ExportResults, 3);
    EXPECT_EQ(app->Prefs_ExportFields, QStringLiteral("0;0;1"));
    EXPECT_EQ(app->Prefs_ExportDelimiter, QStringLiteral(" "));
    EXPECT_EQ(app->Exportation_Encoding, moToolbox::Internet_CharsetToEncoding(QStringLiteral("Shift-JIS")));
    EXPECT_TRUE(app->Exportation_EncloseEmail);
    EXPECT_EQ(app->Exportation_SelectedEncoding, 21);
    EXPECT_EQ(app->Exportation_SelectedDelimiter, 4);
    // savedLines() answers in the order of the file: the delimiter is asked for first and comes
    // out last.
    EXPECT_EQ(savedLines({"Export_Delimiter=", "Export_SelectedEncoding="}),
              (QStringList{"Export_SelectedEncoding=\t21", "Export_Delimiter=\t4"}));
}

TEST_F(ExportDialog, CancelEscapeAndAWindowCloseStoreZeroAndSaveNothing)
{
    const std::function<void(class Dlg_Export*)> endings[] = {
        [](class Dlg_Export* d) { d->PB_Cancel()->click(); },
        [](class Dlg_Export* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](class Dlg_Export* d) { d->close(); },
    };
    int n = 0;
    for (const auto& end : endings) {
        // Starting from 2 shows that the 0 found afterwards comes from the ending and is no
        // leftover.
        app->Prefs_ExportResults = 2;
        app->Prefs_ExportFields = QStringLiteral("1;1;0");
        auto* d = open();
        d->show();
        // Leaves an unsaved change in the dialog; had it been handed over, the fields would read
        // "1;1;1".
        choose(d->CK_Title());
        end(d);
        EXPECT_EQ(app->Prefs_ExportResults, 0) << n;
        EXPECT_EQ(app->Prefs_ExportFields, QStringLiteral("1;1;0")) << n;
        EXPECT_FALSE(QFile::exists(prefsFile())) << n;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << n;
        ++n;
    }
}

TEST_F(ExportDialog, ReturnPressesOkOnlyWhileItIsEnabled)
{
    auto* d = open();
    d->show();
    choose(d->CK_URL()); // evaluates: the valid list is empty
    ASSERT_FALSE(d->PB_Ok()->isEnabled());
    // The key goes to the dialog, not to the button: QDialog passes Return on to its default
    // button, and only if that is enabled.
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    addRow(ResultList::Valid);
    choose(d->CK_Title());
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(app->Prefs_ExportFields, QStringLiteral("1;1;1"));
}

TEST_F(ExportDialog, AnEncodingWithoutConverterIsRefusedWithACautionAfterABeep)
{
    // The Shift-JIS row resolves to the first of these two names. The object is declared before
    // the seam so that it is destroyed after it and the seam does not outlast what it points to.
    exporting::LimitedConverters lacking({QStringLiteral("ibm-943_P15A-2003"), QStringLiteral("Shift_JIS")});
    platform::ScopedSeam<exporting::EncodingConverters> seam(lacking);
    auto* d = open();
    choose(d->Popup_Encoding(), 27); // Shift-JIS
    ASSERT_EQ(alerts.shown.size(), 1u);
    const platform::AlertRequest& a = alerts.shown.front();
    EXPECT_EQ(a.icon, platform::AlertIcon::Caution);
    EXPECT_EQ(a.title, QStringLiteral("Warning"));
    EXPECT_EQ(a.message, QStringLiteral("Selected encoding is not available on your system."));
    EXPECT_EQ(a.actionCaption, QStringLiteral("OK"));
    EXPECT_FALSE(a.cancelVisible);
    EXPECT_FALSE(a.alternateVisible);
    EXPECT_TRUE(a.beep);
    // A refused row is not kept: the pop-up goes back to None.
    EXPECT_EQ(d->Popup_Encoding()->currentIndex(), 0);

    for (int row : {0, 21, 23, 47, 2}) { // None, EUC-CN, X-EUC-TW, Windows-874, ISO-8859-1
        choose(d->Popup_Encoding(), row);
        EXPECT_EQ(alerts.shown.size(), 1u) << row;
        EXPECT_EQ(d->Popup_Encoding()->currentIndex(), row);
    }
}

// ICU knows EUC-CN by an alias only: the row is taken, and OK hands over ICU's converter.
TEST_F(ExportDialog, EucCnIsTaken)
{
    addRow(ResultList::Valid);
    auto* d = open();
    choose(d->Popup_Encoding(), 21);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(d->Popup_Encoding()->currentIndex(), 21);
    d->PB_Ok()->click();
    // The encoding carries ICU's own converter name, while the stored choice is tag 16 of row 21.
    EXPECT_EQ(app->Exportation_Encoding.name(), QStringLiteral("ibm-1383_P110-1999"));
    EXPECT_EQ(app->Exportation_SelectedEncoding, 16);
}

} // namespace
