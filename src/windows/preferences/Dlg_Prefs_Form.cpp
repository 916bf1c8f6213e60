// The preferences window's controls: created in a fixed order, each with its caption, colours,
// items and design values; the handlers are attached once every control exists, so applying a
// design value runs none of them.
#include "windows/preferences/Dlg_Prefs.h"

#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

#include "platform/widgets/AccessibleText.h"
#include "text/Catalogue.h"
#include "windows/preferences/FormControls.h"
#include "windows/preferences/Toolbar_Prefs.h"

using ferrovane::asEvent;
using ferrovane::smallSystemFont;
using ferrovane::systemFont;
using ferrovane::prefs::boldFont;
using ferrovane::prefs::ListBox;
using ferrovane::prefs::setFieldColours;
using ferrovane::prefs::setTextColour;

namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);

enum class LabelStyle { Plain, Heading };

QStringList conditionCaptions()
{
    return {kisnotequalto::kstartswith(),     kisnotequalto::kendswith(),  kisnotequalto::kcontains(),
            kisnotequalto::kdoesnotcontain(), kisnotequalto::kisequalto(), kisnotequalto::kisnotequalto()};
}

// Both size rules use this one list, so an index means the same comparison in Popup_Size1 and
// Popup_Size2.
QStringList comparisonCaptions()
{
    return {kisnotequalto::kislessthan(),    kisnotequalto::kislessorequalto(),
            kisnotequalto::kisgreaterthan(), kisnotequalto::kisgreaterorequalto(),
            kisnotequalto::kisequalto(),     kisnotequalto::kisnotequalto()};
}

QStringList unitCaptions()
{
    return {GenericStrings::kBytes(), GenericStrings::kKBytes(), GenericStrings::kMBytes()};
}

QStringList fileHandlingCaptions()
{
    return {Multilingua::kAlwaysOverwrite(), Multilingua::kOverwriteIfNewer(),
            Multilingua::kRetrieveAndRename(), Multilingua::kJustSkipIt()};
}

// The caption a label or button shows.
QString captionOf(const QWidget* window, const char* name)
{
    const QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    // QAbstractButton covers check boxes, radio buttons and push buttons alike. An unknown name
    // gives a null widget, both casts fail and the caption is empty.
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return {};
}

// Names the controls that show no caption of their own by the caption beside or above them,
// and the lists by their page's caption; the figures of the sliders say which slider they
// belong to.
void nameControls(QWidget* window)
{
    // The names are matched as text against the object names given in CreateControls, so renaming
    // a control there means changing it here as well. ED_ProxyUrl has no label of its own and
    // takes the caption of its check box.
    const struct {
        const char* control;
        const char* caption;
    } byCaption[] = {
        {"Slider_Depth", "StaticText20"},
        {"Slider_Bandwidth", "StaticText27"},
        {"ED_ProxyUrl", "CK_UseProxy"},
        {"ED_ProxyPort", "ST_ProxyPort"},
        {"ED_ProxyUserID", "ST_ProxyUserID"},
        {"ED_ProxyPassword", "ST_ProxyPassword"},
        {"ED_SkipURL", "StaticText17"},
        {"ED_Size1", "CK_Size1"},
        {"ED_Size2", "CK_Size2"},
        {"ED_DownloadFolderPath", "StaticText26"},
    };
    for (const auto& c : byCaption)
        ferrovane::nameControl(window->findChild<QWidget*>(QLatin1String(c.control)),
                               captionOf(window, c.caption));
    const struct {
        const char* label;
        const char* box;
    } buddies[] = {
        {"StaticText11", "Popup_Connections"},  {"StaticText15", "PopupTimeOut"},
        {"StaticText14", "ED_UserAgent"},       {"StaticText17", "Popup_SkipCondition"},
        {"StaticText18", "Popup_FileHandling"},
    };
    // The label is used without a test, so each name in the table has to belong to a QLabel that
    // already exists.
    for (const auto& b : buddies)
        window->findChild<QLabel*>(QLatin1String(b.label))
            ->setBuddy(window->findChild<QWidget*>(QLatin1String(b.box)));
    const auto box = [window](const char* name) {
        return window->findChild<QComboBox*>(QLatin1String(name));
    };
    // The comparison popup and the number field of a size rule both take the caption of that
    // rule's check box.
    ferrovane::nameComboBox(box("Popup_Size1"), captionOf(window, "CK_Size1"));
    ferrovane::nameComboBox(box("Popup_Size2"), captionOf(window, "CK_Size2"));
    ferrovane::nameComboBox(box("Popup_SizeUnit1"), QStringLiteral("Size unit"));
    ferrovane::nameComboBox(box("Popup_SizeUnit2"), QStringLiteral("Size unit"));
    ferrovane::nameControl(window->findChild<QWidget*>(QStringLiteral("LB_Map")), Multilingua::kPMap());
    ferrovane::nameControl(window->findChild<QWidget*>(QStringLiteral("LB_SkipList")), Multilingua::kSkip());
    ferrovane::describeFigure(window->findChild<QLabel*>(QStringLiteral("ST_DephValue")),
                              captionOf(window, "StaticText20"));
    // A bare "50%" says little when read aloud, so each tick label is tied to the bandwidth title.
    for (const char* tick : {"StaticText4", "StaticText5", "StaticText6", "StaticText8", "StaticText9"})
        ferrovane::describeFigure(window->findChild<QLabel*>(QLatin1String(tick)),
                                  captionOf(window, "StaticText27"));
}

} // namespace

// Creates one control and enters it in the three registers: by name, by creation order and by tab
// number. OrderTabs needs the last two. The rectangle is given in the coordinates of m_content,
// whichever container is the parent, and the parent owns the control. Names have to be unique,
// since a second insert under the same name replaces the first entry.
template <class T>
T* Dlg_Prefs::make(const char* name, QWidget* container, int left, int top, int width, int height, int tab)
{
    auto* control = new T(container);
    control->setObjectName(QLatin1String(name));
    m_controls.insert(control->objectName(), control);
    m_order << control->objectName();
    m_tabIndex.insert(control, tab);
    // The system font is only the start; the builders below and some single controls replace it
    // after this call.
    control->setFont(ferrovane::systemFont());
    ferrovane::prefs::placeInContent(control, m_content, QRect(left, top, qMax(0, width), height));
    return control;
}

void Dlg_Prefs::CreateControls()
{
    auto* panel = make<QStackedWidget>("TabPanel1", m_content, 11, 10, 435, 364, 0);
    // The pages are created before their controls because each control takes its page as parent.
    // The position in m_pages is also the page's index in the panel.
    for (int page = 0; page < 5; ++page) {
        auto* widget = new QWidget(panel);
        widget->setObjectName(QStringLiteral("TabPanel1_Page%1").arg(page));
        panel->addWidget(widget);
        m_pages << widget;
    }
    panel->setCurrentIndex(0);
    // Pages 0, 1, 3 and 4 are filled below; page 2 gets no control in this function.
    QWidget* general = m_pages[0];
    QWidget* files = m_pages[1];
    QWidget* skip = m_pages[3];
    QWidget* network = m_pages[4];
    QWidget* outside = m_outside;

    const auto label = [this](const char* name, QWidget* where, QRect r, int tab, const QString& text,
                              LabelStyle style = LabelStyle::Plain, Qt::Alignment align = Qt::AlignLeft) {
        auto* l = make<QLabel>(name, where, r.x(), r.y(), r.width(), r.height(), tab);
        // Plain text keeps angle brackets in a caption from being read as rich text.
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        setTextColour(l, kBlack);
        // The align argument sets only the horizontal side; the vertical centring is added for
        // every label made here.
        l->setAlignment(align | Qt::AlignVCenter);
        l->setWordWrap(false);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        if (style == LabelStyle::Heading)
            l->setFont(boldFont(systemFont()));
        return l;
    };
    const auto separator = [this](const char* name, QWidget* where, QRect r, int tab) {
        auto* s = make<QFrame>(name, where, r.x(), r.y(), r.width(), r.height(), tab);
        // The longer side decides the direction: 418 by 4 gives a horizontal line, 2 by 6 a
        // vertical one.
        s->setFrameShape(r.width() < r.height() ? QFrame::VLine : QFrame::HLine);
        s->setFrameShadow(QFrame::Sunken);
        return s;
    };
    const auto checkBox = [this](const char* name, QWidget* where, QRect r, int tab, const QString& caption,
                                 bool checked, bool enabled = true) {
        auto* c = make<QCheckBox>(name, where, r.x(), r.y(), r.width(), r.height(), tab);
        c->setText(caption);
        c->setChecked(checked);
        c->setEnabled(enabled);
        return c;
    };
    const auto radio = [this](const char* name, QWidget* where, QRect r, int tab, const QString& caption,
                              bool selected) {
        auto* b = make<QRadioButton>(name, where, r.x(), r.y(), r.width(), r.height(), tab);
        b->setText(caption);
        b->setChecked(selected);
        return b;
    };
    const auto field = [this](const char* name, QWidget* where, QRect r, int tab, bool enabled) {
        auto* f = make<QLineEdit>(name, where, r.x(), r.y(), r.width(), r.height(), tab);
        setFieldColours(f, kWhite, kBlack);
        f->setFrame(true);
        f->setEnabled(enabled);
        return f;
    };
    const auto popup = [this](const char* name, QWidget* where, QRect r, int tab, const QStringList& items,
                              bool enabled = true) {
        auto* p = make<QComboBox>(name, where, r.x(), r.y(), r.width(), r.height(), tab);
        p->addItems(items);
        // The first entry is the design value, so the order of the items also decides what a new
        // window shows.
        p->setCurrentIndex(0);
        p->setMaxVisibleItems(20);
        p->setEnabled(enabled);
        return p;
    };
    const auto button = [this](const char* name, QWidget* where, QRect r, int tab, const QString& caption,
                               bool enabled = true) {
        auto* b = make<QPushButton>(name, where, r.x(), r.y(), r.width(), r.height(), tab);
        b->setText(caption);
        // Qt lets an autoDefault button in a dialog take over the Return key while it has the
        // focus. With this off, Return stays with Push_Ok, which is made the default further down.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setEnabled(enabled);
        return b;
    };
    const auto slider = [this](const char* name, QWidget* where, QRect r, int tab, int maximum, int line,
                               int page, int value, bool tracking, bool enabled) {
        auto* s = make<QSlider>(name, where, r.x(), r.y(), r.width(), r.height(), tab);
        s->setOrientation(Qt::Horizontal);
        // The range has to come before the value. A new QSlider ends at 99, so the bandwidth
        // slider's 100 would be cut to 99 if setValue ran first.
        s->setRange(0, maximum);
        s->setSingleStep(line);
        s->setPageStep(page);
        s->setValue(value);
        // With tracking on, valueChanged follows the drag; with it off, the signal waits until the
        // handle is released. The depth slider tracks, so its figure moves along. The bandwidth
        // slider does not, so the rounding to tens leaves the handle alone during a drag.
        s->setTracking(tracking);
        s->setTickPosition(QSlider::NoTicks);
        s->setEnabled(enabled);
        return s;
    };
    const auto listBox = [this](const char* name, QWidget* where, QRect r, int tab) {
        // ListBox also takes a column count, which make does not pass on, so the entries in the
        // registers are repeated here. They have to stay in step with those in make, or the list
        // would be missing from the tab order.
        auto* list = new ListBox(16, where);
        list->setObjectName(QLatin1String(name));
        m_controls.insert(list->objectName(), list);
        m_order << list->objectName();
        m_tabIndex.insert(list, tab);
        list->setFont(smallSystemFont());
        list->setHeaderHidden(false);
        ferrovane::prefs::placeInContent(list, m_content, r);
        // Of the 16 columns only 0 and 1 stay visible. The hidden ones can still hold text, as the
        // key in column 2 of LB_Map does.
        for (int column = 2; column < 16; ++column)
            list->header()->hideSection(column);
        return list;
    };

    // 2: the file-type list (Files page).
    ListBox* map = listBox("LB_Map", files, {22, 14, 418, 353}, 1);
    map->setColumnWidth(0, 120);
    map->setColumnWidth(1, 300);
    map->header()->setSectionResizeMode(QHeaderView::Interactive);
    map->setItemsExpandable(true);

    // 3 to 8: the depth row and the external-link choices (General page).
    slider("Slider_Depth", general, {111, 52, 299, 16}, 2, 30, 1, 5, 0, true, false);
    // Starts ticked, which is why the slider above starts disabled and the figure below shows the
    // infinity sign. No handler runs at this stage, so the three design values have to agree by
    // themselves.
    checkBox("CK_DephLevel", general, {36, 47, 65, 20}, 3, Multilingua::kInfinite(), true);
    QLabel* depthValue = label("ST_DephValue", general, {416, 47, 24, 20}, 4, QStringLiteral("\u221E"),
                               LabelStyle::Plain, Qt::AlignHCenter);
    depthValue->setFont(systemFont(12));
    // Radio buttons with the same parent exclude one another, so these three form one group simply
    // by sharing the General page. Another radio button placed directly on that page would join
    // it.
    radio("Radio_NoExternal", general, {36, 135, 404, 20}, 6, Multilingua::kDoNotAllow(), true);
    radio("Radio_ExternalNoProcess", general, {36, 156, 404, 20}, 7, Multilingua::kAllowNoProcess(), false);
    radio("Radio_ExternalProcess", general, {36, 177, 404, 20}, 8, Multilingua::kAllowProcess(), false);

    // 9 to 19: the bandwidth slider with its tick labels and marks (Network page).
    slider("Slider_Bandwidth", network, {33, 49, 404, 16}, 10, 100, 10, 10, 100, false, true);
    const auto tickLabel = [&](const char* name, QRect r, int tab, const char* text, Qt::Alignment align) {
        QLabel* l = label(name, network, r, tab, QLatin1String(text), LabelStyle::Plain, align);
        // The small font has to follow the label call, which leaves the system font set.
        l->setFont(smallSystemFont());
    };
    tickLabel("StaticText4", {356, 75, 47, 18}, 11, "100%", Qt::AlignRight);
    tickLabel("StaticText5", {35, 75, 44, 18}, 12, "10%", Qt::AlignLeft);
    tickLabel("StaticText6", {170, 75, 100, 18}, 13, "50%", Qt::AlignHCenter);
    tickLabel("StaticText8", {84, 75, 100, 18}, 15, "25%", Qt::AlignHCenter);
    tickLabel("StaticText9", {255, 75, 100, 18}, 16, "75%", Qt::AlignHCenter);
    const auto tickMark = [&](const char* name, int left, int tab) {
        QFrame* mark = separator(name, network, {left, 70, 2, 6}, tab);
        // The mark is a filled block, not a frame line, so the shape chosen by the separator
        // builder is taken away. The grey of the palette is painted only because
        // autoFillBackground is on.
        mark->setFrameShape(QFrame::NoFrame);
        mark->setAutoFillBackground(true);
        QPalette palette = mark->palette();
        palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        mark->setPalette(palette);
    };
    tickMark("Separator1", 42, 17);
    tickMark("Separator2", 128, 18);
    tickMark("Separator3", 215, 19);
    tickMark("Separator4", 301, 20);
    tickMark("Separator5", 385, 21);

    // 20 to 33: go-deeper box; connection row and proxy section (Network page).
    checkBox("CK_DeeperOnly", general, {36, 75, 404, 20}, 25, Multilingua::kGoDeeperOnly(), false);
    label("StaticText11", network, {23, 137, 179, 20}, 27, Multilingua::kSimultaneousConnectionsTitle(),
          LabelStyle::Plain, Qt::AlignRight);
    // The index is not the number of connections: "1" has index 0 and "15" has index 10, straight
    // after "10".
    popup("Popup_Connections", network, {209, 137, 60, 20}, 28,
          {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15"});
    label("StaticText14", network, {37, 311, 76, 20}, 32, QStringLiteral("User Agent:"));
    label("StaticText15", network, {308, 137, 60, 20}, 33, QStringLiteral("Timeout:"), LabelStyle::Plain,
          Qt::AlignRight);
    // Here too the captions are the values and the steps are uneven: "30" has index 4, "45" index
    // 5.
    popup("PopupTimeOut", network, {372, 137, 65, 20}, 34, {"10", "15", "20", "25", "30", "45", "60"});
    // Starts unticked, so the proxy fields and their labels below are created disabled, the same
    // state CK_UseProxy_Opening would give them.
    checkBox("CK_UseProxy", network, {33, 206, 58, 20}, 36, QStringLiteral("Proxy:"), false);
    field("ED_ProxyUrl", network, {93, 206, 224, 22}, 37, false);
    // The label builder has no argument for the enabled state, so it is set on the returned
    // pointer.
    label("ST_ProxyPort", network, {323, 206, 45, 20}, 38, Multilingua::kPortTitle(), LabelStyle::Plain,
          Qt::AlignRight)
        ->setEnabled(false);
    field("ED_ProxyPort", network, {371, 206, 66, 21}, 39, false);
    label("ST_ProxyUserID", network, {22, 237, 71, 20}, 56, Multilingua::kNameTitle(), LabelStyle::Plain,
          Qt::AlignRight)
        ->setEnabled(false);
    field("ED_ProxyUserID", network, {93, 237, 143, 22}, 57, false);
    label("ST_ProxyPassword", network, {240, 237, 85, 20}, 58, GenericStrings::kPasswordLabel(),
          LabelStyle::Plain, Qt::AlignRight)
        ->setEnabled(false);
    // The echo mode hides only what is drawn; text() still returns the password as typed.
    field("ED_ProxyPassword", network, {328, 237, 109, 21}, 59, false)->setEchoMode(QLineEdit::Password);

    // 34 to 40: the skip-rule list and its editor (Skip page).
    ListBox* rules = listBox("LB_SkipList", skip, {22, 20, 418, 279}, 60);
    rules->setColumnWidth(0, 130);
    // Column 0 keeps its 130 pixels and column 1 takes whatever width is left, so the user cannot
    // drag the border between them.
    rules->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    rules->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    rules->header()->setSectionsMovable(false);
    rules->setItemsExpandable(false);
    field("ED_SkipURL", skip, {191, 309, 249, 22}, 61, true);
    label("StaticText17", skip, {25, 311, 26, 16}, 62, QStringLiteral("URL"));
    popup("Popup_SkipCondition", skip, {55, 309, 130, 22}, 63, conditionCaptions());
    // The three rule buttons start disabled, because at this point the list has no selected row
    // and the pattern field no text.
    button("Push_SkipAdd", skip, {355, 341, 85, 20}, 65, kStandardButtons::kAddBtn(), false)
        ->setFont(smallSystemFont());
    button("Push_SkipEdit", skip, {258, 341, 85, 20}, 66, kStandardButtons::kReplaceBtn(), false)
        ->setFont(smallSystemFont());
    button("Push_SkipRemove", skip, {166, 341, 85, 20}, 67, kStandardButtons::kDeleteBtn(), false)
        ->setFont(smallSystemFont());

    // 41 to 53: section titles of the General and Network pages; the user-agent box.
    label("StaticText20", general, {22, 16, 418, 20}, 71, Multilingua::kDepthLevel(), LabelStyle::Heading);
    separator("Separator6", general, {22, 37, 418, 4}, 72);
    label("StaticText21", general, {22, 103, 418, 20}, 73, Multilingua::kExternalLinks(),
          LabelStyle::Heading);
    separator("Separator7", general, {22, 124, 418, 4}, 74);
    label("StaticText27", network, {22, 14, 388, 20}, 85, Multilingua::kBandwidth(), LabelStyle::Heading);
    separator("Separator13", network, {22, 35, 415, 4}, 86);
    label("StaticText28", network, {23, 102, 388, 20}, 87, Multilingua::kConnection(), LabelStyle::Heading);
    separator("Separator14", network, {23, 122, 414, 4}, 88);
    label("StaticText29", network, {23, 170, 388, 20}, 89, QStringLiteral("Proxy"), LabelStyle::Heading);
    separator("Separator15", network, {23, 190, 414, 4}, 90);
    label("StaticText30", network, {23, 271, 388, 20}, 91, Multilingua::kProtocol(), LabelStyle::Heading);
    separator("Separator16", network, {23, 292, 414, 4}, 92);
    // Made without the popup builder, because this box is editable and starts without items;
    // ED_UserAgent_Opening adds the presets.
    auto* agent = make<QComboBox>("ED_UserAgent", network, 116, 310, 321, 22, 69);
    // This has to come first: it creates the line edit that setCompleter and setEditText work on,
    // and without one both calls have no effect.
    agent->setEditable(true);
    // A typed agent stays in the edit field and is not added to the list when Return is pressed.
    agent->setInsertPolicy(QComboBox::NoInsert);
    // Qt gives an editable box a completer of its own, which would finish a typed agent from the
    // presets; removing it keeps the text exactly as entered.
    agent->setCompleter(nullptr);
    agent->setDuplicatesEnabled(true);
    agent->setMaxVisibleItems(20);
    agent->setEditText(QString());

    // 54 to 64: the log boxes and the update box (General page).
    checkBox("CK_LogDebugInfo", general, {238, 285, 201, 20}, 14, QStringLiteral("Debug Log"), false);
    // The log boxes are created from the bottom up, but their tab numbers 9 to 14 lead through
    // them row by row, left before right.
    checkBox("CK_LogAllContents", general, {238, 263, 202, 20}, 12, Multilingua::kLog_AllContents(), false);
    // Starts ticked and disabled, so the user cannot untick it while it stays out of use.
    checkBox("CK_LogEmails", general, {238, 241, 202, 20}, 10, Multilingua::kLog_EmailAddresses(), true,
             false);
    checkBox("CK_LogCookies", general, {36, 285, 190, 20}, 13, Multilingua::kLog_IncomingCookies(), false);
    checkBox("CK_LogURLs", general, {36, 263, 190, 20}, 11, Multilingua::kLog_HTMLPagesURLs(), false);
    checkBox("CK_LogTransactions", general, {35, 241, 190, 20}, 9, Multilingua::kLog_HTTPTransactions(),
             true);
    separator("Separator11", general, {22, 228, 419, 4}, 81);
    label("StaticText25", general, {22, 206, 388, 20}, 82, Multilingua::kLogFiles(), LabelStyle::Heading);
    checkBox("CK_CheckUpdatesAtLaunch", general, {36, 347, 379, 20}, 15,
             kCheckForUpdates::kCheckforUpdatesatLaunch(), false);
    separator("Separator17", general, {21, 335, 418, 4}, 84);
    label("StaticText31", general, {21, 314, 388, 20}, 85, kCheckForUpdates::kSoftwareUpdate(),
          LabelStyle::Heading);

    // 65 to 67: the buttons under the pages.
    button("Push_Cancel", m_content, {251, 386, 90, 20}, 1, kStandardButtons::kCancelBtn());
    QPushButton* ok = button("Push_Ok", m_content, {350, 386, 90, 20}, 2, kStandardButtons::kOkBtn());
    // Return presses this button, except where a control handles the key itself, as the pattern
    // field does.
    ok->setDefault(true);
    button("Push_FactorSettings", m_content, {22, 386, 145, 20}, 3, kStandardButtons::kFactorySettingsBtn());

    // 68, 69: the toolbar (placed above the content by Layout); its separator never shows.
    auto* toolbar = findChild<Toolbar_Prefs*>(QStringLiteral("Toolbar_Prefs1"), Qt::FindDirectChildrenOnly);
    // The toolbar has to be a direct child of the window before this function runs, since the
    // pointer is used untested. It gets no tab number; OrderTabs takes its buttons one by one
    // instead.
    m_controls.insert(toolbar->objectName(), toolbar);
    m_order << toolbar->objectName();
    QFrame* toolbarSeparator = separator("ToolbarSeparator", m_content, {880, -35, 40, 21}, 6);
    // The rectangle is wider than high, 40 by 21, so the builder has chosen a horizontal line, and
    // the vertical shape is set here.
    toolbarSeparator->setFrameShape(QFrame::VLine);
    toolbarSeparator->setVisible(false);

    // 70 to 93: the download controls, beyond the right edge.
    auto* selector = make<QToolButton>("BevelButton1", outside, 1054, 63, 108, 22, 7);
    selector->setText(kStandardButtons::kSelectBtn());
    selector->setToolButtonStyle(Qt::ToolButtonTextOnly);
    selector->setPopupMode(QToolButton::DelayedPopup);
    // Without a focus policy the button is left out of the chain that OrderTabs builds.
    selector->setFocusPolicy(Qt::NoFocus);
    selector->setCheckable(false);
    selector->setToolTip(QString());
    setTextColour(selector, kBlack);
    QLabel* help = label("StaticText13", outside, {1054, 97, 303, 30}, 8, kHelp::kHelpFileMap());
    help->setFont(smallSystemFont());
    // Undoes the single-line setting of the label builder; with several lines the text also has to
    // start at the top instead of being centred.
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(help, QColor(0x3F, 0x3F, 0x3F));
    checkBox("CK_Relink", outside, {1068, -1, 404, 20}, 9, Multilingua::kRelinkdocumentsOffLine(), false);
    separator("Separator8", outside, {1054, -13, 418, 4}, 10);
    label("StaticText22", outside, {1054, -35, 388, 20}, 11, Multilingua::kRelinkdocuments(),
          LabelStyle::Heading);
    // The controls of both size rules start disabled to match the unticked CK_Size1, as
    // CK_Size1_ValueChanged would leave them. CK_Size2 is disabled too, because it depends on the
    // first rule.
    popup("Popup_SizeUnit2", outside, {1389, 236, 83, 22}, 12, unitCaptions(), false);
    popup("Popup_SizeUnit1", outside, {1389, 206, 83, 22}, 13, unitCaptions(), false);
    button("PB_DownloadFolder", outside, {1353, 501, 119, 20}, 14, kStandardButtons::kSelectAsBtn());
    field("ED_Size2", outside, {1350, 236, 35, 22}, 15, false);
    field("ED_Size1", outside, {1350, 206, 35, 22}, 16, false);
    popup("Popup_FileHandling", outside, {1205, 325, 247, 20}, 17, fileHandlingCaptions());
    popup("Popup_Size2", outside, {1141, 236, 205, 22}, 18, comparisonCaptions(), false);
    popup("Popup_Size1", outside, {1141, 206, 205, 22}, 19, comparisonCaptions(), false);
    checkBox("CK_Size2", outside, {1089, 236, 49, 20}, 20, Multilingua::kBut(), false, false);
    label("StaticText18", outside, {1066, 325, 134, 20}, 21, Multilingua::kFileAlreadyExists());
    QLineEdit* path = field("ED_DownloadFolderPath", outside, {1060, 501, 287, 22}, 22, true);
    // The user cannot type here, but setText still works, which is how PB_DownloadFolder_Pressed
    // shows the chosen folder.
    path->setReadOnly(true);
    // Replaces the black text colour that the field builder has just set.
    setFieldColours(path, kWhite, QColor(0x7F, 0x7F, 0x7F));
    label("StaticText26", outside, {1054, 466, 388, 20}, 23, Multilingua::kDownloadFolder(),
          LabelStyle::Heading);
    separator("Separator12", outside, {1054, 487, 419, 4}, 24);
    checkBox("CK_RebuildHierarchy", outside, {1061, 299, 411, 20}, 25,
             Multilingua::kRebuildDirectoryStructure(), true);
    label("StaticText24", outside, {1054, 267, 388, 20}, 26, Multilingua::kFileHandling(),
          LabelStyle::Heading);
    separator("Separator10", outside, {1054, 285, 419, 4}, 27);
    checkBox("CK_Size1", outside, {1060, 206, 80, 20}, 28, Multilingua::kIfSize(), false);
    separator("Separator9", outside, {1054, 196, 419, 4}, 29);
    label("StaticText23", outside, {1054, 174, 388, 20}, 30, Multilingua::kOnlydownloadfiles(),
          LabelStyle::Heading);
    // Comes last because it looks the controls up by name and copies captions, so both have to be
    // in place.
    nameControls(this);
}

void Dlg_Prefs::AttachHandlers()
{
    // For handlers that need no signal arguments: the inner lambda takes none, so Qt drops them.
    // The sender is also the context object, so the connection ends with it. Handlers that need
    // the item or its position are connected directly below.
    const auto on = [](auto* sender, auto signal, auto body) {
        QObject::connect(sender, signal, sender, [body] { asEvent(body); });
    };

    // File-type list: a check-box click; the program's own changes are not the user's.
    QObject::connect(LB_Map(), &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_fillingMap)
            return;
        asEvent([&] { LB_Map_CellAction(LB_Map()->indexOfTopLevelItem(item), column); });
    });
    // The signal brings an item while the handler expects a row number, hence the conversion, as
    // for the check-box click above.
    QObject::connect(LB_Map(), &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        asEvent([&] { LB_Map_RowExpanded(LB_Map()->indexOfTopLevelItem(item)); });
    });
    // These are plain callbacks that the list calls while painting, not signals. They hold the
    // window's pointer, so they must not be called after the window is gone.
    LB_Map()->paintCellBackground = std::bind_front(&Dlg_Prefs::LB_Map_PaintCellBackground, this);
    LB_Map()->paintCellText = std::bind_front(&Dlg_Prefs::LB_Map_PaintCellText, this);

    on(Slider_Depth(), &QSlider::valueChanged, [this] { Slider_Depth_ValueChanged(); });
    on(CK_DephLevel(), &QCheckBox::toggled, [this] { CK_DephLevel_ValueChanged(); });
    on(Slider_Bandwidth(), &QSlider::valueChanged, [this] { Slider_Bandwidth_ValueChanged(); });
    on(CK_UseProxy(), &QCheckBox::toggled, [this] { CK_UseProxy_ValueChanged(); });
    on(ED_ProxyUrl(), &QLineEdit::textChanged, [this] { ED_ProxyUrl_TextChanged(); });

    LB_SkipList()->paintCellBackground = std::bind_front(&Dlg_Prefs::LB_SkipList_PaintCellBackground, this);
    LB_SkipList()->paintCellText = std::bind_front(&Dlg_Prefs::LB_SkipList_PaintCellText, this);
    on(LB_SkipList(), &QTreeWidget::itemSelectionChanged, [this] { LB_SkipList_SelectionChanged(); });
    on(ED_SkipURL(), &QLineEdit::textChanged, [this] { ED_SkipURL_TextChanged(); });
    on(Push_SkipAdd(), &QPushButton::clicked, [this] { Push_SkipAdd_Pressed(); });
    on(Push_SkipEdit(), &QPushButton::clicked, [this] { Push_SkipEdit_Pressed(); });
    on(Push_SkipRemove(), &QPushButton::clicked, [this] { Push_SkipRemove_Pressed(); });

    // The activated signal comes only from the user's choice, also when the same entry is picked
    // again. Filling the list or setting the text in code does not run the handler.
    QObject::connect(ED_UserAgent(), &QComboBox::activated, this,
                     [this](int item) { asEvent([&] { ED_UserAgent_SelectionChanged(item); }); });
    ED_UserAgent()->installEventFilter(this);
    // The line edit is a widget of its own and receives the mouse presses in the text area, so a
    // filter on the box alone would miss them. lineEdit() is null if the box is not editable.
    if (QLineEdit* edit = ED_UserAgent()->lineEdit())
        edit->installEventFilter(this);

    on(Push_Cancel(), &QPushButton::clicked, [this] { Push_Cancel_Pressed(); });
    on(Push_Ok(), &QPushButton::clicked, [this] { Push_Ok_Pressed(); });
    on(Push_FactorSettings(), &QPushButton::clicked, [this] { Push_FactorSettings_Pressed(); });

    // One signal serves all toolbar buttons; the action passed along tells which one was pressed.
    QObject::connect(Toolbar_Prefs1(), &QToolBar::actionTriggered, this,
                     [this](QAction* item) { asEvent([&] { Toolbar_Prefs1_Pressed(item); }); });
    // The pages in toolbar order by the keys of every tabbed window.
    const auto pageKeys = [this](QList<QKeySequence> keys, int step) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        // The keys work wherever the focus is inside this window, but not from another window.
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this,
                         [this, step] { asEvent([&] { showNeighbourPage(step); }); });
    };
    pageKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    // Qt usually reports Shift with Tab as Key_Backtab, but some platforms send Key_Tab with the
    // Shift modifier, so both forms are listed for the step back.
    pageKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
             -1);
    // Return in the pattern field adds the rule rather than pressing OK.
    ED_SkipURL()->installEventFilter(this);

    on(BevelButton1(), &QToolButton::clicked, [this] { BevelButton1_Pressed(); });
    BevelButton1()->installEventFilter(this);
    on(PB_DownloadFolder(), &QPushButton::clicked, [this] { PB_DownloadFolder_Pressed(); });
    on(CK_Size2(), &QCheckBox::toggled, [this] { CK_Size2_ValueChanged(); });
    on(CK_RebuildHierarchy(), &QCheckBox::toggled, [this] { CK_RebuildHierarchy_ValueChanged(); });
    on(CK_Size1(), &QCheckBox::toggled, [this] { CK_Size1_ValueChanged(); });
}

void Dlg_Prefs::OrderTabs()
{
    // The page buttons of the toolbar first. Each container keeps its own tab numbers: the pages
    // in page order, then the buttons under them, then the hidden download controls.
    QList<QWidget*> containers = m_pages;
    // The list is a copy, so adding the two containers leaves m_pages with its pages only.
    containers << m_content << m_outside;
    QWidget* previous = nullptr;
    // setTabOrder links two widgets at a time. The variable previous carries the end of the chain
    // from one button to the next and then into the first container.
    for (QAction* item : Toolbar_Prefs1()->items()) {
        QWidget* button = Toolbar_Prefs1()->widgetForAction(item);
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
    // The chain runs through all pages, hidden ones included; Qt skips widgets that are not
    // visible when Tab is pressed, so the user meets only those of the page shown.
    for (QWidget* container : containers) {
        QList<QWidget*> chain;
        // Takes the direct children that can have the focus, so labels, separators and the
        // selector button drop out. The buttons under the pages are found with m_content, not with
        // a page.
        for (auto it = m_tabIndex.cbegin(); it != m_tabIndex.cend(); ++it)
            if (it.key()->parentWidget() == container && it.key()->focusPolicy() != Qt::NoFocus)
                chain << it.key();
        // The map of tab numbers does not keep the order of creation, so the chain has to be
        // sorted. CK_DeeperOnly, number 25, comes after CK_CheckUpdatesAtLaunch, number 15,
        // although it is created earlier. Equal numbers fall back on the creation order in
        // m_order.
        std::stable_sort(chain.begin(), chain.end(), [this](QWidget* a, QWidget* b) {
            const int ta = m_tabIndex.value(a), tb = m_tabIndex.value(b);
            return ta != tb ? ta < tb : m_order.indexOf(a->objectName()) < m_order.indexOf(b->objectName());
        });
        for (QWidget* widget : chain) {
            // Null only at the very start, when the toolbar has given no button; the first widget
            // then opens the chain without a link.
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}
