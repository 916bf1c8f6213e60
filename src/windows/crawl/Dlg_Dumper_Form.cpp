// The crawl window's form: the frame and its 47 members in creation order, each placed in content
// coordinates and held by its anchors, with its handlers bound once its design values are set.
#include "windows/crawl/Dlg_Dumper.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QTableView>
#include <QToolButton>

#include "crawl/CrawlCatalogue.h"
#include "crawl/QueueModel.h"
#include "engine/HTTP_InterfaceHandler.h"
#include "text/Catalogue.h"
#include "platform/widgets/AccessibleText.h"
#include "platform/widgets/Anchors.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ChoiceLabel.h"
#include "windows/crawl/CellPaintDelegate.h"
#include "windows/crawl/QueueListModel.h"
#include "windows/crawl/QueueListView.h"
#include "windows/crawl/StartURLBox.h"
#include "windows/crawl/Toolbar_Main.h"
#include "windows/results/AddressListModel.h"
#include "windows/results/AddressListView.h"
#include "windows/results/ResultLists.h"
#include "app/AsEvent.h"

using ferrovane::asEvent;
using ferrovane::labelChoice;
using ferrovane::ResultList;
using ferrovane::crawlwindow::Anchors;
using ferrovane::crawlwindow::Canvas;
using ferrovane::crawlwindow::CellPaintDelegate;

namespace {

constexpr Anchors::Edges LT = Anchors::Left | Anchors::Top;
constexpr Anchors::Edges LTR = Anchors::Left | Anchors::Top | Anchors::Right;
constexpr Anchors::Edges TR = Anchors::Top | Anchors::Right;
constexpr Anchors::Edges LB = Anchors::Left | Anchors::Bottom;
constexpr Anchors::Edges LTRB = Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom;

const QSize kDesignContent(640, 437);
const QSize kPanelPage(441, 153);

// The system font, the small system font and Geneva 10, sized in pixels like the geometry.
enum class Face { System, SmallSystem, Geneva10 };

QFont fontOf(Face face, bool bold = false)
{
    QFont font = QApplication::font();
    switch (face) {
    case Face::System:
        font.setPixelSize(13);
        break;
    case Face::SmallSystem:
        font.setPixelSize(11);
        break;
    case Face::Geneva10:
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(10);
        break;
    }
    font.setBold(bold);
    return font;
}

QColor rgb(unsigned value)
{
    return QColor(QRgb(0xFF000000u | value));
}

// A plain-text label of the content on a filled background, held by anchors at rect.
QLabel* addLabel(Anchors& anchors, QWidget* content, const char* name, const QString& text, QRect rect,
                 Anchors::Edges edges, Face face, bool bold, unsigned colour, Qt::Alignment alignment)
{
    auto* label = new QLabel(content);
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(false);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, rgb(colour));
    label->setPalette(palette);
    label->setFont(fontOf(face, bold));
    label->setAlignment(alignment);
    anchors.add(label, rect, edges);
    return label;
}

Canvas* addCanvas(Anchors& anchors, QWidget* content, const char* name, QRect rect, Anchors::Edges edges)
{
    auto* canvas = new Canvas(content);
    canvas->setObjectName(QLatin1String(name));
    anchors.add(canvas, rect, edges);
    return canvas;
}

// The style's focus frame round a control that draws itself, while it has the focus.
void paintFocusFrame(QWidget* control, QPainter& g)
{
    if (!control->hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(control);
    option.backgroundColor = control->palette().color(QPalette::Window);
    control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &g, control);
}

} // namespace

void Dlg_Dumper::Layout()
{
    setTitle(GenericStrings::kUntitled());
    // The background colour is assigned with the own-background switch off: the standard
    // window background shows.
    setAutoFillBackground(false);
    setMenuBar(Menu::instance().createMenuBar(this));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("Content"));
    setCentralWidget(content);
    content->installEventFilter(this);
    // The window applies the content's anchors itself, before its resize rule.
    m_anchors = new Anchors(content, kDesignContent, false);
}

void Dlg_Dumper::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    // The bars are in place now: give the content its design size and its limits.
    measureBars();
    setMinimumSize(minimumBounds());
    setMaximumSize(32000, 32000 + m_barsHeight);
    resize(kDesignContent.width(), kDesignContent.height() + m_barsHeight);
    syncContent();
}

void Dlg_Dumper::_CreateControls0()
{
    QWidget* content = centralWidget();
    const auto label = [&](QLabel*& member, const char* name, const QString& text, QRect rect,
                           Anchors::Edges edges, Face face, unsigned colour, bool right = false,
                           bool bold = false) {
        member = addLabel(*m_anchors, content, name, text, rect, edges, face, bold, colour,
                          (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    };
    const auto canvas = [&](Canvas*& member, const char* name, QRect rect, Anchors::Edges edges) {
        member = addCanvas(*m_anchors, content, name, rect, edges);
    };

    // 1: the engine's event interface is the session's.

    // 2
    m_ProgressBar1 = new QProgressBar(content);
    m_ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_ProgressBar1->setRange(0, 100);
    m_ProgressBar1->setValue(0);
    m_ProgressBar1->setTextVisible(false);
    m_anchors->add(m_ProgressBar1, QRect(523, 4, 110, 10), TR);
    m_ProgressBar1->setVisible(false);
    m_ProgressBar1->setAccessibleName(GenericStrings::kProgress());

    // 3 to 11
    label(m_StaticCurrentRate, "StaticCurrentRate", QStringLiteral("0"), QRect(354, 423, 45, 12), LB,
          Face::Geneva10, 0x4C4C4C, true);
    label(m_StaticTiempo, "StaticTiempo", QStringLiteral("0"), QRect(53, 423, 47, 12), LB, Face::Geneva10,
          0x4C4C4C, true);
    label(m_StaticRate, "StaticRate", QStringLiteral("0"), QRect(211, 423, 45, 12), LB, Face::Geneva10,
          0x4C4C4C, true);
    label(m_ST_ConnectionStatus, "ST_ConnectionStatus", GenericStatus::kStatus_Idle(), QRect(31, 2, 488, 16),
          LTR, Face::SmallSystem, 0x4C4C4C);
    label(m_StaticText6, "StaticText6", Multilingua::kKBytesSecond(), QRect(263, 423, 31, 12), LB,
          Face::Geneva10, 0x4C4C4C);
    label(m_StaticText8, "StaticText8", Multilingua::kTimeTitle(), QRect(0, 423, 50, 12), LB, Face::Geneva10,
          0x4C4C4C, true);
    label(m_StaticText4, "StaticText4", Multilingua::kRateTitle(), QRect(156, 423, 52, 12), LB,
          Face::Geneva10, 0x4C4C4C, true);
    label(m_StaticText9, "StaticText9", Dates::kDate_Seconds(), QRect(105, 423, 60, 12), LB, Face::Geneva10,
          0x4C4C4C);
    label(m_StaticText5, "StaticText5", GenericStrings::kBytes(), QRect(405, 423, 36, 12), LB, Face::Geneva10,
          0x4C4C4C);

    // 12: the hidden button whose caption holds the crawl state.
    m_Push_Start = new QPushButton(content);
    m_Push_Start->setObjectName(QStringLiteral("Push_Start"));
    m_Push_Start->setText(kStandardButtons::kStartBtn());
    m_Push_Start->setFont(fontOf(Face::System));
    m_Push_Start->setAutoDefault(false);
    m_Push_Start->setDefault(true);
    m_anchors->add(m_Push_Start, QRect(1256, 136, 92, 20), TR);
    connect(m_Push_Start, &QPushButton::clicked, this, [this] { asEvent([this] { Push_Start_Pressed(); }); });

    // 13 to 16
    label(m_ST_GeneralStatus, "ST_GeneralStatus", QString(), QRect(47, 220, 546, 16), LTR, Face::SmallSystem,
          0x4C4C4C);
    label(m_StaticText1, "StaticText1", Multilingua::kCurrentTitle(), QRect(302, 423, 47, 12), LB,
          Face::Geneva10, 0x4C4C4C, true);
    canvas(m_Canvas1, "Canvas1", QRect(27, 220, 20, 16), LT);
    m_Canvas1->setAccessibleName(QStringLiteral("Current document"));
    label(m_ED_Errors, "ED_Errors", QStringLiteral("0"), QRect(506, 423, 20, 12), LB, Face::Geneva10,
          0xC83400);

    // 17: the work queue.
    auto* queue = new ferrovane::crawlwindow::QueueListView(content);
    m_LB_Queue = queue;
    queue->setObjectName(QStringLiteral("LB_Queue"));
    queue->setAccessibleName(QStringLiteral("Work queue"));
    queue->setFont(fontOf(Face::SmallSystem));
    queue->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_queue = &m_session->queue();
    m_queueList = new ferrovane::crawlwindow::QueueListModel(this);
    m_queueList->setSourceModel(m_queue);
    queue->setModel(m_queueList);
    queue->setCellDelegate(new CellPaintDelegate(
        20,
        [this](QPainter& g, const QSize& cell, qint64 row, qint64 column) {
            return LB_Queue_PaintCellBackground(g, cell, row, column);
        },
        [this](QPainter& g, const QSize& cell, qint64 row, qint64 column, qint64 x, qint64 y) {
            return LB_Queue_PaintCellText(g, cell, row, column, x, y);
        },
        queue));
    QHeaderView* header = queue->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->resizeSection(0, 50);
    header->resizeSection(3, 90);
    header->resizeSection(4, 90);
    for (int column : {1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        header->setSectionHidden(column, true);
    m_anchors->add(queue, QRect(-1, 244, 642, 179), LTRB);
    queue->onDoublePressed = [this](Qt::KeyboardModifiers modifiers) {
        asEvent([&] { LB_Queue_DoublePressed(modifiers); });
    };

    // 18
    label(m_StaticText2, "StaticText2", Multilingua::kURLLabel(), QRect(3, 36, 47, 20), LT, Face::System,
          0x000000, true);

    // 19: the disclosure triangle, open.
    m_DisclosureTriangle1 = new QToolButton(content);
    m_DisclosureTriangle1->setObjectName(QStringLiteral("DisclosureTriangle1"));
    m_DisclosureTriangle1->setCheckable(true);
    m_DisclosureTriangle1->setChecked(true);
    m_DisclosureTriangle1->setArrowType(Qt::DownArrow);
    m_DisclosureTriangle1->setAutoRaise(true);
    // Reached by Tab, so the keyboard folds the queue too; Space toggles it.
    m_DisclosureTriangle1->setFocusPolicy(Qt::TabFocus);
    // It has no caption; assistive technologies read the window's own hint for it.
    m_DisclosureTriangle1->setAccessibleName(kHelp::kHelp_Disclosure());
    m_anchors->add(m_DisclosureTriangle1, QRect(6, 218, 20, 20), LT);
    connect(m_DisclosureTriangle1, &QToolButton::toggled, this, [this](bool open) {
        m_DisclosureTriangle1->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        asEvent([this] { DisclosureTriangle1_ValueChanged(); });
    });

    // 20
    label(m_StaticText3, "StaticText3", GenericStrings::kRetriesLabel(), QRect(444, 423, 60, 12), LB,
          Face::Geneva10, 0x4C4C4C, true);

    // 21: the authentication box, under the start box at its right end, where a user who is
    // asked for a password finds it: right-aligned with the results panel, as wide as its caption.
    m_CK_Auth = new QCheckBox(content);
    m_CK_Auth->setObjectName(QStringLiteral("CK_Auth"));
    m_CK_Auth->setText(Multilingua::kAuthenticationOptional());
    m_CK_Auth->setFont(fontOf(Face::System));
    m_CK_Auth->setChecked(false);
    const int authWidth = std::min(m_CK_Auth->sizeHint().width(), 300);
    m_anchors->add(m_CK_Auth, QRect(620 - authWidth, 59, authWidth, 20), TR);
    m_CK_Auth->installEventFilter(this);
    connect(m_CK_Auth, &QCheckBox::toggled, this, [this] { asEvent([this] { CK_Auth_ValueChanged(); }); });

    // 22
    canvas(m_CV_ConnectionStatus, "CV_ConnectionStatus", QRect(6, 5, 22, 11), LT);
    m_CV_ConnectionStatus->setAccessibleName(QStringLiteral("Connection status"));

    // 23: the idle timer, never started.
    m_Timer_DoEvents = new QTimer(this);
    m_Timer_DoEvents->setObjectName(QStringLiteral("Timer_DoEvents"));
    m_Timer_DoEvents->setInterval(1000);
    connect(m_Timer_DoEvents, &QTimer::timeout, this,
            [this] { asEvent([this] { Timer_DoEvents_Action(); }); });

    // 24
    label(m_ST_DownloadCount, "ST_DownloadCount", QStringLiteral("-/-"), QRect(534, 220, 100, 16), TR,
          Face::SmallSystem, 0x4C4C4C, true);

    // 25: the start-URL box.
    m_CB_URL = new ferrovane::crawlwindow::StartURLBox(content);
    m_CB_URL->setObjectName(QStringLiteral("CB_URL"));
    // On Linux a combo box reads its text as its name; the label beside it names it.
    m_StaticText2->setBuddy(m_CB_URL);
    m_CB_URL->setFont(fontOf(Face::System));
    m_CB_URL->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_CB_URL->lineEdit()->setPlaceholderText(QString());
    m_CB_URL->setEditText(QString());
    m_anchors->add(m_CB_URL, QRect(53, 35, 452, 22), LTR);
    m_CB_URL->installEventFilter(this);
    m_CB_URL->lineEdit()->installEventFilter(this);
    connect(m_CB_URL, &QComboBox::editTextChanged, this,
            [this] { asEvent([this] { CB_URL_TextChanged(); }); });
    connect(m_CB_URL, &ferrovane::crawlwindow::StartURLBox::pickedFromList, this,
            [this] { asEvent([this] { CB_URL_SelectionChanged(); }); });

    // 26: the toolbar.
    m_ToolbarMain = new Toolbar_Main(this);
    addToolBar(Qt::TopToolBarArea, m_ToolbarMain);
    connect(m_ToolbarMain, &QToolBar::actionTriggered, this,
            [this](QAction* item) { asEvent([&] { ToolbarMain_Pressed(item); }); });

    // 27, 28: the crawl-mode selector and picture.
    canvas(m_Canvas2, "Canvas2", QRect(512, 40, 12, 14), TR);
    m_Canvas2->onMouseDown = [this](QPoint p) {
        return asEvent([&] { return Canvas2_MouseDown(p.x(), p.y()); });
    };
    // The selector is reached by Tab and opened by Space, Return or Down; it shows its focus.
    m_Canvas2->setFocusPolicy(Qt::TabFocus);
    m_Canvas2->installEventFilter(this);
    m_Canvas2->onPaint = [this](QPainter& g) { paintFocusFrame(m_Canvas2, g); };
    canvas(m_Canvas3, "Canvas3", QRect(523, 39, 16, 16), TR);
    // The selector and its picture show the crawl mode that the text beside them names.
    m_Canvas2->setAccessibleName(QStringLiteral("Crawl mode"));
    m_Canvas3->setAccessibleName(QStringLiteral("Crawl mode"));

    // The figures read as their text; what each one counts goes into its description.
    ferrovane::describeFigure(m_StaticCurrentRate, m_StaticText1->text());
    ferrovane::describeFigure(m_StaticTiempo, m_StaticText8->text());
    ferrovane::describeFigure(m_StaticRate, m_StaticText4->text());
    ferrovane::describeFigure(m_ED_Errors, m_StaticText3->text());
    ferrovane::describeFigure(m_ST_DownloadCount, QStringLiteral("Files processed"));
    ferrovane::describeFigure(m_ST_GeneralStatus, Multilingua::kStatus());
}

void Dlg_Dumper::_CreateControls1()
{
    QWidget* content = centralWidget();
    const auto label = [&](QLabel*& member, const char* name, const QString& text, QRect rect, Face face,
                           unsigned colour, bool bold = false, Anchors::Edges edges = LT) {
        member = addLabel(*m_anchors, content, name, text, rect, edges, face, bold, colour,
                          Qt::AlignLeft | Qt::AlignVCenter);
    };
    const auto canvas = [&](Canvas*& member, const char* name, QRect rect, Anchors::Edges edges) {
        member = addCanvas(*m_anchors, content, name, rect, edges);
    };
    const auto radio = [&](QRadioButton*& member, const char* name, QRect rect, bool selected) {
        member = new QRadioButton(content);
        member->setObjectName(QLatin1String(name));
        member->setFont(fontOf(Face::System));
        member->setChecked(selected);
        m_resultsGroup->addButton(member);
        m_anchors->add(member, rect, LT);
    };

    // 29, 30
    label(m_StaticText10, "StaticText10", QStringLiteral("-"), QRect(542, 36, 99, 20), Face::System, 0x000000,
          false, TR);
    canvas(m_CV_Secure, "CV_Secure", QRect(640, 3, 16, 16), TR);
    m_CV_Secure->setAccessibleName(QStringLiteral("Secure connection"));

    // 31 to 40: the results area's titles, pictures and counts.
    label(m_StaticText11, "StaticText11", Multilingua::kDuplicates(), QRect(94, 166, 78, 20),
          Face::SmallSystem, 0x000000, true);
    label(m_StaticText21, "StaticText21", Multilingua::kValidAddresses(), QRect(93, 90, 142, 20),
          Face::SmallSystem, 0x000000, true);
    label(m_StaticText41, "StaticText41", Multilingua::kBadAddresses(), QRect(94, 128, 136, 19),
          Face::SmallSystem, 0x000000, true);
    canvas(m_Canvas8, "Canvas8", QRect(76, 130, 16, 16), LT);
    m_Canvas8->onPaint = [this](QPainter& g) { asEvent([&] { Canvas8_Paint(g); }); };
    canvas(m_Canvas9, "Canvas9", QRect(76, 168, 16, 16), LT);
    m_Canvas9->onPaint = [this](QPainter& g) { asEvent([&] { Canvas9_Paint(g); }); };
    label(m_StaticText7, "StaticText7", Multilingua::kResults(), QRect(53, 67, 363, 20), Face::System,
          0x000000, true);
    label(m_ST_Duplicates, "ST_Duplicates", QStringLiteral("0"), QRect(94, 184, 87, 20), Face::SmallSystem,
          0x3F3F3F);
    label(m_ST_BadMails, "ST_BadMails", QStringLiteral("0"), QRect(94, 146, 86, 20), Face::SmallSystem,
          0x3F3F3F);
    label(m_ST_GoodMails, "ST_GoodMails", QStringLiteral("0"), QRect(94, 108, 86, 20), Face::SmallSystem,
          0x3F3F3F);
    ferrovane::describeFigure(m_ST_GoodMails, m_StaticText21->text());
    ferrovane::describeFigure(m_ST_BadMails, m_StaticText41->text());
    ferrovane::describeFigure(m_ST_Duplicates, m_StaticText11->text());
    canvas(m_Canvas7, "Canvas7", QRect(75, 92, 16, 16), LT);
    m_Canvas7->onPaint = [this](QPainter& g) { asEvent([&] { Canvas7_Paint(g); }); };

    // 41 to 43: one group of caption-less radio buttons, children of the window. The button
    // that loses the check reports too; only the one that gains it switches the page.
    m_resultsGroup = new QButtonGroup(this);
    m_resultsGroup->setExclusive(true);
    radio(m_RB_Valid, "RB_Valid", QRect(53, 89, 22, 20), true);
    connect(m_RB_Valid, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            asEvent([this] { RB_Valid_ValueChanged(); });
    });
    radio(m_RB_Bad, "RB_Bad", QRect(53, 127, 22, 20), false);
    connect(m_RB_Bad, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            asEvent([this] { RB_Bad_ValueChanged(); });
    });
    radio(m_RB_Dup, "RB_Dup", QRect(53, 165, 22, 20), false);
    connect(m_RB_Dup, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            asEvent([this] { RB_Dup_ValueChanged(); });
    });
    // The caption and picture beside each button choose it and name it.
    labelChoice(m_RB_Valid, m_StaticText21, m_Canvas7);
    labelChoice(m_RB_Bad, m_StaticText41, m_Canvas8);
    labelChoice(m_RB_Dup, m_StaticText11, m_Canvas9);

    // 44: the page panel with its three pages.
    m_PagePanel1 = new QStackedWidget(content);
    m_PagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    for (int page = 0; page < 3; ++page) {
        auto* widget = new QWidget(m_PagePanel1);
        widget->setObjectName(QStringLiteral("PagePanel1_Page%1").arg(page));
        m_PagePanel1->addWidget(widget);
        m_pageAnchors << new Anchors(widget, kPanelPage);
    }
    m_PagePanel1->setCurrentIndex(0);
    m_anchors->add(m_PagePanel1, QRect(193, 67, 441, 153), LTR);

    // A list's selection changes, and the removal of its rows as one too: the rows go after Qt
    // has reported the selection cleared, and the Export button must see the list empty. A row
    // filed sets the Export button at once, before its deferred selection.
    const auto reportSelectionChanges = [this](QTableView* list, std::function<void()> handler) {
        const auto report = [handler] { asEvent(handler); };
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, report);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, report);
        connect(list->model(), &QAbstractItemModel::modelReset, this, report);
        connect(list->model(), &QAbstractItemModel::rowsInserted, this,
                [this] { asEvent([this] { Interface_EnableExportButton(); }); });
    };

    // 45 to 47: the address lists, each on its page, placed in the page's coordinates; the three
    // show the rows of one store.
    const auto filedRows = std::make_shared<ferrovane::FiledRows>();
    using PaintBackground = bool (Dlg_Dumper::*)(QPainter&, const QSize&, qint64, qint64);
    using PaintText = bool (Dlg_Dumper::*)(QPainter&, const QSize&, qint64, qint64, qint64, qint64);
    const auto addressList = [&](QTableView*& member, ResultList kind, const char* name, int rowHeight,
                                 PaintBackground background, PaintText text,
                                 void (Dlg_Dumper::*selectionChanged)()) {
        const int page = ferrovane::results::pageOf(kind);
        auto* view = new ferrovane::AddressListView(m_PagePanel1->widget(page));
        view->setObjectName(QLatin1String(name));
        // Each list is named by the caption of the choice that shows it.
        ferrovane::nameControl(view, kind == ResultList::Valid ? m_StaticText21->text()
                                     : kind == ResultList::Bad ? m_StaticText41->text()
                                                               : m_StaticText11->text());
        auto* model = new ferrovane::AddressListModel(kind, filedRows, view);
        ferrovane::results::setUpResultList(view, model,
                                            new CellPaintDelegate(rowHeight,
                                                                  std::bind_front(background, this),
                                                                  std::bind_front(text, this), view));
        view->setFont(fontOf(Face::SmallSystem));
        m_pageAnchors[page]->add(view, QRect(6, 14, 429, 123), LTR);
        member = view;
        m_addressViews[page] = view;
        m_addressModels[page] = model;
        reportSelectionChanges(view, std::bind_front(selectionChanged, this));
    };
    addressList(m_LB_AddrList_Bad, ResultList::Bad, "LB_AddrList_Bad", 16,
                &Dlg_Dumper::LB_AddrList_Bad_PaintCellBackground, &Dlg_Dumper::LB_AddrList_Bad_PaintCellText,
                &Dlg_Dumper::LB_AddrList_Bad_SelectionChanged);
    addressList(m_LB_AddrList_Dup, ResultList::Duplicate, "LB_AddrList_Dup", 16,
                &Dlg_Dumper::LB_AddrList_Dup_PaintCellBackground, &Dlg_Dumper::LB_AddrList_Dup_PaintCellText,
                &Dlg_Dumper::LB_AddrList_Dup_SelectionChanged);
    addressList(m_LB_AddrList, ResultList::Valid, "LB_AddrList", 18,
                &Dlg_Dumper::LB_AddrList_PaintCellBackground, &Dlg_Dumper::LB_AddrList_PaintCellText,
                &Dlg_Dumper::LB_AddrList_SelectionChanged);
    connect(m_PagePanel1, &QStackedWidget::currentChanged, this,
            [this] { asEvent([this] { PagePanel1_PanelChanged(); }); });

    // Tab order, top to bottom as the window reads: the start box and what belongs to the start,
    // the results, then the queue with its triangle. Qt skips hidden controls and the lists of
    // the pages not shown.
    m_CK_Auth->raise();
    setTabOrder(m_CB_URL, m_Canvas2);
    setTabOrder(m_Canvas2, m_CK_Auth);
    setTabOrder(m_CK_Auth, m_RB_Valid);
    setTabOrder(m_RB_Valid, m_RB_Bad);
    setTabOrder(m_RB_Bad, m_RB_Dup);
    setTabOrder(m_RB_Dup, m_LB_AddrList);
    setTabOrder(m_LB_AddrList, m_LB_AddrList_Bad);
    setTabOrder(m_LB_AddrList_Bad, m_LB_AddrList_Dup);
    setTabOrder(m_LB_AddrList_Dup, m_DisclosureTriangle1);
    setTabOrder(m_DisclosureTriangle1, m_LB_Queue);
    setTabOrder(m_LB_Queue, m_Push_Start);
}

HTTP_InterfaceHandler& Dlg_Dumper::InterfaceHandler() const
{
    return m_session->InterfaceHandler();
}

QComboBox* Dlg_Dumper::CB_URL() const
{
    return m_CB_URL;
}
