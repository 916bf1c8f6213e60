// The review window's form: its controls in the order they are made, with their places and
// design values; the implicit instance; the keys that press its buttons.
#include "review/Dlg_Review.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/HttpClient.h"
#include "platform/widgets/AccessibleText.h"
#include "platform/widgets/Canvas.h"
#include "app/AsEvent.h"
#include "platform/widgets/Fonts.h"
#include "text/Catalogue.h"
#include "widgets/VedudizaHTMLLabel.h"

using ferrovane::asEvent;
using ferrovane::Canvas;
using ferrovane::smallSystemFont;

namespace {

// Holds the one shared window. It is a QPointer because closing deletes the window: the pointer
// then turns null and instance() makes a fresh one.
QPointer<Dlg_Review>& implicitInstance()
{
    static QPointer<Dlg_Review> window;
    return window;
}

// White fields with black text whatever the desktop's appearance; disabled text stays grey.
void fixFieldColours(QWidget* field)
{
    QPalette palette = field->palette();
    // Each colour group is set by itself, since disabled text needs another colour than active
    // text; the hint is the same grey in all three.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text,
                         group == QPalette::Disabled ? QColor(0x8c, 0x8c, 0x8c) : QColor(Qt::black));
        palette.setColor(group, QPalette::PlaceholderText, QColor(0x8c, 0x8c, 0x8c));
    }
    field->setPalette(palette);
}

void greyLabel(QLabel* label)
{
    QPalette palette = label->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, QColor(0x71, 0x79, 0x80));
    label->setPalette(palette);
    // Text from the rating service is shown as it is, never as markup.
    label->setTextFormat(Qt::PlainText);
    // The figures end flush with the fields: 244 + 156 and 101 + 299 both give 400.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
}

} // namespace

Dlg_Review::Dlg_Review()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Dlg_Review"));
    // close() ends the object's life, so nothing may use a plain pointer to the window after it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildForm();
    setWindowTitle(GenericStrings::kWriteReview());
    setFixedSize(420, 391);
    setSizeGripEnabled(false);
    // Runs last, so the opening handler finds every control made and the window at its size.
    asEvent([this] { Event_Opening(); });
}

Dlg_Review::~Dlg_Review()
{
    // The clients go first, while the window is whole: a request ended now raises nothing.
    m_getUserData.reset();
    // GetUserData and GetRatingData refer to these same objects and must not be used from here on.
    m_getRatingData.reset();
}

Dlg_Review* Dlg_Review::instance()
{
    QPointer<Dlg_Review>& window = implicitInstance();
    // The shared pointer stays null until the constructor returns: a call to instance() from the
    // opening handler would build a second window.
    if (!window)
        window = new Dlg_Review();
    return window;
}

// Places everything by fixed coordinates, without a layout. The order of creation matters, since a
// later child lies above an earlier one where they overlap, as the counter does over the name
// field.
void Dlg_Review::buildForm()
{
    const auto place = [this](QWidget* control, const char* name, int left, int top, int width, int height) {
        control->setObjectName(QLatin1String(name));
        control->setGeometry(left, top, width, height);
    };

    Canvas1 = new Canvas(this);
    place(Canvas1, "Canvas1", 20, 18, 60, 60);
    Canvas1->onPaint = [this](QPainter& g) { asEvent([&] { Canvas1_Paint(g); }); };
    Canvas1->setAccessibleName(QStringLiteral("Program icon"));

    const char* starNames[] = {"CV_Star_1", "CV_Star_2", "CV_Star_3", "CV_Star_4", "CV_Star_5"};
    Canvas** stars[] = {&CV_Star_1, &CV_Star_2, &CV_Star_3, &CV_Star_4, &CV_Star_5};
    for (qint64 n = 1; n <= 5; ++n) {
        Canvas* canvas = new Canvas(this);
        *stars[n - 1] = canvas;
        // The stars stand 27 apart and are 23 wide: the fifth runs from 209 to 232 and stays clear
        // of the rating text at 244.
        place(canvas, starNames[n - 1], int(101 + 27 * (n - 1)), 21, 23, 23);
        canvas->setAccessibleName(QStringLiteral("%1 of 5 stars").arg(n));
        canvas->onPaint = [this, n](QPainter& g) { asEvent([&] { CV_Star_Paint(n, g); }); };
        canvas->onMouseEnter = [this, n] { asEvent([&] { CV_Star_MouseEnter(n); }); };
        canvas->onMouseDown = [this, n](QPoint) {
            bool claimed = false;
            // The result comes back through claimed, which relies on asEvent having run the call
            // by the time it returns. False lets the press go on to the dialog.
            asEvent([&] { claimed = CV_Star_MouseDown(n); });
            return claimed;
        };
    }

    ED_Title = new QLineEdit(this);
    place(ED_Title, "ED_Title", 101, 58, 299, 22);
    fixFieldColours(ED_Title);
    ED_Title->setPlaceholderText(QStringLiteral("Title"));

    ED_Review = new QPlainTextEdit(this);
    place(ED_Review, "ED_Review", 101, 87, 299, 162);
    fixFieldColours(ED_Review);
    {
        // The selection is not shown while the area is inactive.
        QPalette palette = ED_Review->palette();
        // With the inactive highlight white and its text black, selected text looks like the rest.
        // The palette is read after fixFieldColours, so this adds to those colours instead of
        // replacing them.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        ED_Review->setPalette(palette);
    }
    // Tab leaves the area instead of typing a tab, as the tab order below needs.
    ED_Review->setTabChangesFocus(true);
    ED_Review->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ED_Review->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the text's width and wrap the lines anew.
    ED_Review->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(ED_Review, &QPlainTextEdit::textChanged, this,
            [this] { asEvent([this] { ED_Review_TextChanged(); }); });

    PB_Cancel = new QPushButton(kStandardButtons::kNotYetBtn(), this);
    place(PB_Cancel, "PB_Cancel", 155, 339, 119, 20);
    // Only the Default button answers Return, whichever button has the focus.
    PB_Cancel->setAutoDefault(false);
    connect(PB_Cancel, &QPushButton::clicked, this, [this] { asEvent([this] { PB_Cancel_Pressed(); }); });

    PB_Submit = new QPushButton(kStandardButtons::kSubmitReviewBtn(), this);
    place(PB_Submit, "PB_Submit", 281, 339, 119, 20);
    PB_Submit->setDefault(true);
    // Stays disabled until EnableSubmitButton sees a rating; Return presses nothing before that,
    // as QDialog does not click a disabled default button.
    PB_Submit->setEnabled(false);
    connect(PB_Submit, &QPushButton::clicked, this, [this] { asEvent([this] { PB_Submit_Pressed(); }); });

    CK_Anonymous = new QCheckBox(GenericStrings::kAnonymousScoring(), this);
    place(CK_Anonymous, "CK_Anonymous", 10, 363, 390, 20);
    CK_Anonymous->setFont(smallSystemFont());
    connect(CK_Anonymous, &QCheckBox::toggled, this,
            [this] { asEvent([this] { CK_Anonymous_ValueChanged(); }); });

    ED_Name = new QLineEdit(this);
    place(ED_Name, "ED_Name", 101, 276, 299, 22);
    fixFieldColours(ED_Name);
    ED_Name->setPlaceholderText(GenericStrings::kYourName());

    ED_Email = new QLineEdit(this);
    place(ED_Email, "ED_Email", 101, 305, 299, 22);
    fixFieldColours(ED_Email);
    ED_Email->setPlaceholderText(GenericStrings::kEmailAddress());

    // The window owns its two clients; each answer goes to its own handler.
    using Received = void (Dlg_Review::*)(const QString&, qint64, const QByteArray&);
    // Makes a client, hands its ownership to owner and returns a plain pointer for everyday use.
    // The handler comes in as a member function pointer, so both clients share this wiring.
    const auto newClient = [this](std::unique_ptr<ferrovane::platform::HttpClient>& owner, const char* name,
                                  Received received) {
        owner = std::make_unique<ferrovane::platform::HttpClient>();
        owner->setObjectName(QLatin1String(name));
        connect(owner.get(), &ferrovane::platform::HttpClient::contentReceived, this,
                [this, received](const QString& url, qint64 status, const QByteArray& content) {
                    asEvent([&] { (this->*received)(url, status, content); });
                });
        return owner.get();
    };
    GetUserData = newClient(m_getUserData, "GetUserData", &Dlg_Review::GetUserData_ContentReceived);

    GL_CharCount = new VedudizaHTMLLabel(this);
    // As wide as the fields, so the whole counter shows; the label above the name field lets
    // presses through to it.
    place(GL_CharCount, "GL_CharCount", 101, 253, 299, 32);
    // The label spans 253 to 285 and the name field starts at 276; made later, the label lies on
    // top and would otherwise catch clicks in those nine rows.
    GL_CharCount->setAttribute(Qt::WA_TransparentForMouseEvents);
    GL_CharCount->setCharacterSpacing(1.0);
    GL_CharCount->setLineSpacing(1.0);
    GL_CharCount->setLinkColor(QColor(0, 0, 255));
    GL_CharCount->setTextAlign(0);
    GL_CharCount->setTextAlignVertical(VedudizaHTMLLabel::Top);

    GetRatingData = newClient(m_getRatingData, "GetRatingData", &Dlg_Review::GetRatingData_ContentReceived);

    ST_Rating = new QLabel(this);
    place(ST_Rating, "ST_Rating", 244, 18, 156, 20);
    greyLabel(ST_Rating);
    QFont bold = QGuiApplication::font();
    bold.setBold(true);
    ST_Rating->setFont(bold);
    // Empty until the rating service answers: no summary is shown that the service did not give.

    ST_RatingCount = new QLabel(this);
    place(ST_RatingCount, "ST_RatingCount", 244, 36, 156, 16);
    greyLabel(ST_RatingCount);
    ST_RatingCount->setFont(smallSystemFont());
    ferrovane::describeFigure(ST_Rating, QStringLiteral("Average rating"));
    ferrovane::describeFigure(ST_RatingCount, QStringLiteral("Number of reviews"));
    // The fields' grey hints are their only captions.
    for (QLineEdit* field : {ED_Title, ED_Name, ED_Email})
        ferrovane::nameControl(field, field->placeholderText());
    ED_Review->setAccessibleName(QStringLiteral("Review"));

    // Each call puts its second widget right after its first, so the chain is built front to back.
    // Name and email come last, though they stand above the buttons.
    setTabOrder(ED_Title, ED_Review);
    setTabOrder(ED_Review, PB_Cancel);
    setTabOrder(PB_Cancel, PB_Submit);
    setTabOrder(PB_Submit, CK_Anonymous);
    setTabOrder(CK_Anonymous, ED_Name);
    setTabOrder(ED_Name, ED_Email);
}

// Gives null outside 1 to 5; the range is tested before the array is read. star(5) reads index 4.
Canvas* Dlg_Review::star(qint64 n) const
{
    Canvas* const stars[] = {CV_Star_1, CV_Star_2, CV_Star_3, CV_Star_4, CV_Star_5};
    return n >= 1 && n <= 5 ? stars[n - 1] : nullptr;
}

void Dlg_Review::keyPressEvent(QKeyEvent* event)
{
    // Escape and Ctrl+Period press "Not yet", which keeps the texts; a plain reject would not.
    const bool cancel = event->key() == Qt::Key_Escape
                        || (event->key() == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier));
    if (cancel) {
        // click() takes the same path as the mouse, through the clicked signal to
        // PB_Cancel_Pressed.
        PB_Cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Depends on the rating alone, not on the texts: 0 keeps the button off, 1 turns it on. It must be
// called after a change of Status_FinalRating for the button to follow.
void Dlg_Review::EnableSubmitButton()
{
    PB_Submit->setEnabled(Status_FinalRating > 0);
}
