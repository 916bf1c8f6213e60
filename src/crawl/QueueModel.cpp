/*
 * Holds the crawl's work queue as a table model and shares its rows out among the connections. A
 * row is appended free, is claimed by a connection, and then is marked done, for success and
 * failure alike, or is freed again. The lock state is mirrored in three indexes (free rows, rows
 * not done, rows held by each connection), which writeLockMark keeps in step, so a claim needs no
 * scan of the table. Side tables are keyed by row number, which works because rows are appended or
 * cleared as a whole, not removed singly. Changes are made first and announced to the views
 * afterwards.
 */
#include "crawl/QueueModel.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <QVarLengthArray>

#include "base/Failure.h"
#include "base/NumberFormat.h"
#include "base/TextUtils.h"
#include "crawl/StartExpansion.h"

namespace ferrovane {

namespace {
const QString kCountPattern = QStringLiteral("###,###,###");

// The count a row shows: most pages hold a few addresses, and their texts are made once.
QString countText(qint64 n)
{
    static const std::vector<QString> small = [] {
        std::vector<QString> texts;
        for (int i = 0; i < 1000; ++i)
            texts.push_back(formatNumber(double(i), kCountPattern));
        return texts;
    }();
    // 0 to 999 come from the table; 1000 and more, and negative numbers, are formatted afresh.
    // Copies from the table share their characters, which lets shortCode recognise them without
    // hashing.
    return n >= 0 && n < qint64(small.size()) ? small[size_t(n)] : formatNumber(double(n), kCountPattern);
}

// The secure flag of a new row: "0" or "1" nearly always, made once.
QString flagText(qint64 flag)
{
    static const QString texts[] = {QStringLiteral("0"), QStringLiteral("1")};
    return flag == 0 || flag == 1 ? texts[flag] : QString::number(flag);
}

// The roles of the cells written during a crawl, made once and not once per write.
const QList<int>& displayRoles()
{
    static const QList<int> roles{Qt::DisplayRole};
    return roles;
}

}

// Entry 0 of both tables is reserved: text code 0 is the empty text and picture number 0 is no
// picture. shortCode, pictureNumber and the free test in selectionLock build on this, and clear
// keeps both entries.
QueueModel::QueueModel(QueueTexts texts, QObject* parent)
    : QAbstractTableModel(parent)
    , m_texts(std::move(texts))
    , m_shortTexts{QString()}
    , m_pictures{QVariant()}
{
    // The done mark is classified once here, because fileDownloadDone and fileDownloadError write
    // it for every row they finish.
    m_doneLock = classify(m_texts.done, &m_doneHolder);
}

int QueueModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int QueueModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : QueueRow::ColumnCount;
}

QVariant QueueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() >= QueueRow::ColumnCount)
        return {};
    const QueueRow& r = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return textOf(index.row(), index.column());
    case Qt::DecorationRole:
        return index.column() == QueueRow::Picture ? m_pictures[r.picture] : QVariant();
    case FoundLinkRole:
        // hasFoundLink is tested before foundLink is dereferenced, since a row without one gives
        // an empty optional.
        return index.column() == QueueRow::ShownURL && r.hasFoundLink ? QVariant(*foundLink(index.row()))
                                                                      : QVariant();
    case EmailCountRole:
        return index.column() == QueueRow::StatusText && r.emailCount != 0 ? QVariant(r.emailCount)
                                                                           : QVariant();
    default:
        return {};
    }
}

QVariant QueueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case QueueRow::Picture:
        return m_texts.statusHeader;
    case QueueRow::ShownURL:
        return QStringLiteral("URL");
    case QueueRow::TypeText:
        return m_texts.typeHeader;
    case QueueRow::StatusText:
        return m_texts.resultsHeader;
    default:
        // The remaining columns get an empty header text, while a section outside the table gets
        // no value.
        return section >= 0 && section < QueueRow::ColumnCount ? QVariant(QString()) : QVariant();
    }
}

Qt::ItemFlags QueueModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// store and textOf index the rows unchecked, so a row number from a caller has to pass through
// here first. A wrong one then throws before anything is written.
QueueRow& QueueModel::at(int row)
{
    if (row < 0 || row >= count())
        throw OutOfBoundsException();
    return m_rows[size_t(row)];
}

const QueueRow& QueueModel::at(int row) const
{
    if (row < 0 || row >= count())
        throw OutOfBoundsException();
    return m_rows[size_t(row)];
}

void QueueModel::checkColumn(int column) const
{
    if (column < 0 || column >= QueueRow::ColumnCount)
        throw OutOfBoundsException();
}

// No value means that the row did not come from a link, as with start rows. A link that was itself
// empty still gives a value, the empty text.
std::optional<QString> QueueModel::foundLink(int row) const
{
    const QueueRow& r = at(row);
    if (!r.hasFoundLink)
        return std::nullopt;
    return r.foundLinkElsewhere ? m_foundLinks.value(row) : r.url.right(r.foundLinkTail);
}

// --- Cell storage -----------------------------------------------------------------------------

namespace {
// The columns named here hold texts that repeat from row to row, so a row keeps only a small code
// into m_shortTexts for them. The result is the slot of that code, or -1 for a column stored in
// another way.
int shortCellOf(int column)
{
    switch (column) {
    case QueueRow::TypeText:
        return QueueRow::TypeCode;
    case QueueRow::StatusText:
        return QueueRow::StatusCode;
    case QueueRow::Depth:
        return QueueRow::DepthCode;
    case QueueRow::Secure:
        return QueueRow::SecureCode;
    case QueueRow::ErrorMark:
        return QueueRow::ErrorMarkCode;
    case QueueRow::RetryCount:
        return QueueRow::RetryCountCode;
    case QueueRow::LockMark:
        return QueueRow::LockMarkCode;
    default:
        return -1;
    }
}
}

// Takes the text from wherever store put it: the row's own fields, the shared short texts or the
// rare cells. A rare cell that was not stored reads as empty.
QString QueueModel::textOf(int row, int column) const
{
    const QueueRow& r = m_rows[size_t(row)];
    switch (column) {
    case QueueRow::URL:
        return r.url;
    case QueueRow::ShownURL:
        return r.shownElsewhere ? m_rareCells.value(rareKey(row, column)) : r.url;
    case QueueRow::Referer:
        return r.referer;
    default:
        break;
    }
    const int slot = shortCellOf(column);
    if (slot >= 0 && r.shortCells[size_t(slot)] != QueueRow::kElsewhere)
        return m_shortTexts[r.shortCells[size_t(slot)]];
    return m_rareCells.value(rareKey(row, column));
}

// Writes the text and nothing else: no lock state, no index and no signal. A lock mark must
// therefore go through writeLockMark, and telling the views is the caller's part.
void QueueModel::store(int row, int column, const QString& text)
{
    QueueRow& r = m_rows[size_t(row)];
    const auto keepRare = [&] {
        // An absent rare cell already reads as empty, so an empty text takes no entry.
        if (text.isEmpty())
            m_rareCells.remove(rareKey(row, column));
        else
            m_rareCells.insert(rareKey(row, column), text);
    };
    switch (column) {
    case QueueRow::URL:
        // The shown URL and the found link keep their texts when the URL changes under them.
        if (r.hasFoundLink && !r.foundLinkElsewhere) {
            // The link is cut from the old URL, so this has to happen before the new text is
            // assigned. Afterwards the stored length would count from the end of the wrong text.
            m_foundLinks.insert(row, r.url.right(r.foundLinkTail));
            r.foundLinkElsewhere = true;
        }
        if (!r.shownElsewhere && text != r.url) {
            m_rareCells.insert(rareKey(row, QueueRow::ShownURL), r.url);
            r.shownElsewhere = true;
        }
        r.url = text;
        // The separate copy is dropped once it matches the URL again. When a URL goes from A to B,
        // the shown text A is kept apart; when it goes back to A, that copy is removed.
        if (r.shownElsewhere && m_rareCells.value(rareKey(row, QueueRow::ShownURL)) == text) {
            m_rareCells.remove(rareKey(row, QueueRow::ShownURL));
            r.shownElsewhere = false;
        }
        return;
    case QueueRow::ShownURL:
        r.shownElsewhere = text != r.url;
        if (r.shownElsewhere)
            m_rareCells.insert(rareKey(row, column), text);
        else
            m_rareCells.remove(rareKey(row, column));
        return;
    case QueueRow::Referer:
        r.referer = text;
        return;
    default:
        break;
    }
    const int slot = shortCellOf(column);
    if (slot < 0) {
        keepRare();
        return;
    }
    uint16_t& code = r.shortCells[size_t(slot)];
    // The old text leaves the rare cells before the new code is known; otherwise it would stay
    // behind unread once the new text gets a code.
    if (code == QueueRow::kElsewhere)
        m_rareCells.remove(rareKey(row, column));
    code = shortCode(text);
    if (code == QueueRow::kElsewhere)
        keepRare();
}

// Gives the code of a text, adding the text to the table if it is new. The empty text is 0, so
// after a clear the first new text gets 1 and the next 2. kElsewhere tells the caller to keep the
// text in the rare cells.
uint16_t QueueModel::shortCode(const QString& text)
{
    constexpr qsizetype kShortText = 32;
    constexpr size_t kMostTexts = 4096; // a crawl meets a few hundred; the rest go elsewhere
    if (text.isEmpty())
        return 0;
    // Most texts stored are copies of the few the model and its callers keep (the queued, done,
    // flag and count texts): a copy is told by its characters' place, without hashing it. The
    // table's own copy keeps those characters where they are and as they are.
    uint16_t& seen = m_sharedCodes[(quintptr(text.constData()) >> 4) % m_sharedCodes.size()];
    // clear leaves m_sharedCodes as it is, so a remembered code may be past the end of the table
    // or belong to another text by now. The range is tested first, then both the place and the
    // size of the characters.
    if (seen < m_shortTexts.size()) {
        const QString& kept = m_shortTexts[seen];
        if (kept.constData() == text.constData() && kept.size() == text.size())
            return seen;
    }
    if (const auto it = m_shortCodes.constFind(text); it != m_shortCodes.cend())
        return seen = *it;
    // The limits apply to new texts only; one already in the table was found above even when the
    // table is full. A text of exactly 32 characters still gets in, and codes end at 4095.
    if (text.size() > kShortText || m_shortTexts.size() >= kMostTexts)
        return QueueRow::kElsewhere;
    const auto code = uint16_t(m_shortTexts.size());
    m_shortTexts.push_back(text);
    m_shortCodes.insert(text, code);
    return seen = code;
}

uint32_t QueueModel::pictureNumber(const QVariant& picture)
{
    if (!picture.isValid())
        return 0;
    // Texts (pictures named by tests) are told apart by their text; icons and pixmaps by their
    // handle's bytes: equal bytes are one shared picture, kept alive by the table itself.
    const QMetaType type = picture.metaType();
    // Asked for every finished row: the key is looked up where it was made, and copied only
    // for a new picture.
    QVarLengthArray<char, 64> bytes;
    char id[16];
    // The type number leads the key, so equal bytes of two different types stay two pictures.
    bytes.append(id, std::to_chars(id, id + sizeof id, type.id()).ptr - id);
    bytes.append(' ');
    if (type.id() == QMetaType::QString) {
        const QByteArray text = picture.toString().toUtf8();
        bytes.append(text.constData(), text.size());
    } else {
        bytes.append(static_cast<const char*>(picture.constData()), type.sizeOf());
    }
    const QByteArray key = QByteArray::fromRawData(bytes.constData(), bytes.size());
    if (const auto it = m_pictureNumbers.constFind(key); it != m_pictureNumbers.cend())
        return *it;
    const auto number = uint32_t(m_pictures.size());
    m_pictures.push_back(picture);
    // The lookup key only points into the local buffer, so the table needs a copy with bytes of
    // its own. Storing the lookup key would leave it pointing at memory that is gone after the
    // return.
    m_pictureNumbers.insert(QByteArray(bytes.constData(), bytes.size()), number);
    return number;
}

// --- Lock marks -------------------------------------------------------------------------------

QueueRow::Lock QueueModel::classify(const QString& mark, int* holder) const
{
    *holder = -1;
    // The holder stays -1 for every result but Claimed.
    if (mark.isEmpty())
        return QueueRow::Lock::Free;
    if (text::equalsIgnoringCase(mark, m_texts.done))
        return QueueRow::Lock::Done;
    if (text::equalsIgnoringCase(mark, m_texts.cancelled))
        return QueueRow::Lock::Cancelled;
    bool ok = false;
    // "7" is a claim by connection 7, while "07" and "+7" also parse as 7 but do not match the
    // number written back, and so end as Other.
    const int n = mark.toInt(&ok);
    // Only the plain decimal text that a claim writes counts as a connection number.
    if (ok && n >= 0 && mark == QString::number(n)) {
        *holder = n;
        return QueueRow::Lock::Claimed;
    }
    return QueueRow::Lock::Other;
}

// For marks whose meaning is not known beforehand. Callers that know the state and holder use the
// other overload and spare the classification.
bool QueueModel::writeLockMark(int row, const QString& mark)
{
    int holder = -1;
    const QueueRow::Lock after = classify(mark, &holder);
    return writeLockMark(row, mark, after, holder);
}

// Moves a row from one lock state to another and updates the indexes with it. The state and holder
// passed in must be those that classify gives for the mark. The result is true only when the row
// was not free before and is now, which tells the caller whether rowsFreed is due.
bool QueueModel::writeLockMark(int row, const QString& mark, QueueRow::Lock after, int holder)
{
    QueueRow& r = at(row);
    const QueueRow::Lock before = r.lock;
    if (before == QueueRow::Lock::Claimed) {
        // Relies on a claimed row being listed under its holder: the entry is used without a test.
        // It must run while r.holder still names the old connection. A list that becomes empty
        // stays in the map, so a found entry does not prove that rows are held.
        std::vector<int>& rows = m_held.find(r.holder)->second;
        rows.erase(std::lower_bound(rows.begin(), rows.end(), row));
        --m_heldCount;
    }
    store(row, QueueRow::LockMark, mark);
    r.lock = after;
    r.holder = holder;
    if (after == QueueRow::Lock::Free)
        m_free.insert(row);
    else
        m_free.erase(row);
    // Free, claimed, cancelled and other rows all count as not done.
    if (after == QueueRow::Lock::Done)
        m_notDone.erase(row);
    else
        m_notDone.insert(row);
    if (after == QueueRow::Lock::Claimed) {
        std::vector<int>& rows = m_held[holder];
        // Inserted in ascending order, because the binary searches here, in claimNext and in
        // selectionRelease need a sorted list.
        rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
        ++m_heldCount;
    }
    return after == QueueRow::Lock::Free && before != QueueRow::Lock::Free;
}

void QueueModel::writeCell(int row, int column, const QString& text)
{
    // A lock mark written as plain text would change the cell but leave the lock state and the
    // indexes behind.
    if (column == QueueRow::LockMark) {
        if (writeLockMark(row, text))
            emit rowsFreed();
    } else {
        store(row, column, text);
    }
}

// Empties the type, status and lock mark but sends no signal, so callers can free several rows and
// then emit rowsFreed once.
void QueueModel::freeRow(int row)
{
    at(row);
    store(row, QueueRow::TypeText, QString());
    store(row, QueueRow::StatusText, QString());
    writeLockMark(row, QString());
}

void QueueModel::announce(int row, int column, const QList<int>& roles)
{
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, roles);
}

void QueueModel::announceRows(int first, int last, int firstColumn, int lastColumn)
{
    if (first <= last)
        emit dataChanged(index(first, firstColumn), index(last, lastColumn));
}

// --- Plain list operations --------------------------------------------------------------------

int QueueModel::appendRowUnannounced(QueueRow row, const QVariant& picture)
{
    // Every appended row is free: its lock mark is empty.
    const int i = count();
    // Must run between beginInsertRows and endInsertRows, which the callers supply. The new row's
    // number is the count before it is added, and it enters both the free and the not-done index.
    row.shortCells[QueueRow::LockMarkCode] = 0;
    row.picture = pictureNumber(picture);
    row.lock = QueueRow::Lock::Free;
    row.holder = -1;
    m_rows.push_back(std::move(row));
    m_free.insert(i);
    m_notDone.insert(i);
    return i;
}

int QueueModel::appendRow()
{
    const int i = count();
    beginInsertRows({}, i, i);
    appendRowUnannounced(QueueRow{});
    endInsertRows();
    // Sent after the insertion is closed, so a listener that claims the row at once changes a row
    // the views already know.
    emit rowsFreed();
    return i;
}

void QueueModel::setPicture(int row, const QVariant& picture)
{
    at(row).picture = pictureNumber(picture);
    static const QList<int> roles{Qt::DecorationRole};
    announce(row, QueueRow::Picture, roles);
}

QVariant QueueModel::picture(int row) const
{
    return m_pictures[at(row).picture];
}

QString QueueModel::cell(int row, int column) const
{
    checkColumn(column);
    at(row);
    return textOf(row, column);
}

void QueueModel::setCell(int row, int column, const QString& text)
{
    // Column and row are both checked before the write, so a wrong number leaves the model
    // unchanged.
    checkColumn(column);
    at(row);
    writeCell(row, column, text);
    announce(row, column, displayRoles());
}

void QueueModel::clear()
{
    beginResetModel();
    m_rows.clear();
    // One entry remains, the empty text that code 0 stands for.
    m_shortTexts.resize(1);
    m_shortCodes.clear();
    m_rareCells.clear();
    m_foundLinks.clear();
    // The pictures and their numbers go together. A number that outlived its picture could be
    // found again by a new picture whose handle happens to have the same bytes.
    m_pictures.resize(1);
    m_pictureNumbers.clear();
    m_free.clear();
    m_notDone.clear();
    m_held.clear();
    m_heldCount = 0;
    m_currentIndex = 0;
    m_totalFilesDumped = 0;
    m_failedRows = 0;
    m_authRefusedRows = 0;
    endResetModel();
}

// --- Rows of a start and found links ----------------------------------------------------------

void QueueModel::appendStartRows(const std::vector<StartRow>& rows,
                                 const std::function<QVariant(const QString&)>& pictureFor)
{
    // An empty insertion has no valid last row for beginInsertRows.
    if (rows.empty())
        return;
    const int first = count();
    // The last row is included: 3 rows added to 10 are rows 10 to 12.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (const StartRow& s : rows) {
        QueueRow r;
        r.url = s.url;
        // A start row was not found on another page, so it is its own referer.
        r.referer = s.url;
        const int i = appendRowUnannounced(std::move(r), pictureFor ? pictureFor(s.url) : QVariant());
        // The cells are filled before endInsertRows, so the views first read the rows complete and
        // no separate change signal is needed.
        store(i, QueueRow::StatusText, m_texts.queued);
        store(i, QueueRow::Secure, s.secure ? QStringLiteral("1") : QStringLiteral("0"));
    }
    endInsertRows();
    emit rowsFreed();
}

// Unlike appendStartRows it takes the referer from the caller and leaves the status text empty
// instead of marking the row as queued.
int QueueModel::appendPoolStartRow(const QString& url, const QString& referer, bool secure,
                                   const QVariant& picture)
{
    QueueRow r;
    r.url = url;
    r.referer = referer;
    const int i = count();
    beginInsertRows({}, i, i);
    appendRowUnannounced(std::move(r), picture);
    store(i, QueueRow::Secure, secure ? QStringLiteral("1") : QStringLiteral("0"));
    endInsertRows();
    emit rowsFreed();
    return i;
}

int QueueModel::newURL(const QString& link, const QString& url, const QString& referer, qint64 secure,
                       int depth)
{
    QueueRow r;
    r.url = url;
    r.referer = referer;
    r.hasFoundLink = true;
    // The found link is most often the URL's end: then the row keeps only its length.
    const bool tail = link.size() < 0xFFFF && url.endsWith(link);
    // For a URL ending in "docs/page.html" and the link "page.html" the row keeps 9, and foundLink
    // takes the last 9 characters of the URL. The length must fit 16 bits, so a longer link is
    // kept whole in m_foundLinks.
    r.foundLinkTail = tail ? uint16_t(link.size()) : 0;
    r.foundLinkElsewhere = !tail;
    const int i = count();
    beginInsertRows({}, i, i);
    appendRowUnannounced(std::move(r));
    if (!tail)
        m_foundLinks.insert(i, link);
    store(i, QueueRow::StatusText, m_texts.queued);
    store(i, QueueRow::Secure, flagText(secure));
    if (depth != 0)
        store(i, QueueRow::Depth, QString::number(depth));
    endInsertRows();
    emit rowsFreed();
    return i;
}

// --- Claims and releases ----------------------------------------------------------------------

QueueModel::ClaimTexts QueueModel::claimTexts(int connection) const
{
    ClaimTexts texts;
    texts.mark = QString::number(connection);
    // For connection 3 the mark is "3" and the status is "[3] " followed by the activated text.
    texts.status = QStringLiteral("[") + texts.mark + QStringLiteral("] ") + m_texts.activated;
    texts.lock = classify(texts.mark, &texts.holder);
    return texts;
}

QueueModel::ClaimTexts QueueModel::claimTextsOf(int connection)
{
    constexpr int kKeptConnections = 256;
    // Connections 0 to 255 have their texts made once and kept. Other numbers get theirs made at
    // each call, so an odd number cannot blow up the table.
    if (connection < 0 || connection >= kKeptConnections)
        return claimTexts(connection);
    if (size_t(connection) >= m_claimTexts.size())
        m_claimTexts.resize(size_t(connection) + 1);
    std::optional<ClaimTexts>& kept = m_claimTexts[size_t(connection)];
    if (!kept)
        kept = claimTexts(connection);
    return *kept;
}

// Claims a free row for a connection and returns false, with nothing changed, when the row has any
// lock mark. Code 0 is the empty mark, so the test needs no text comparison.
bool QueueModel::selectionLock(int row, int connection)
{
    QueueRow& r = at(row);
    if (r.shortCells[QueueRow::LockMarkCode] != 0)
        return false;
    const ClaimTexts texts = claimTextsOf(connection);
    writeLockMark(row, texts.mark, texts.lock, texts.holder);
    store(row, QueueRow::TypeText, QString());
    store(row, QueueRow::StatusText, texts.status);
    announceRows(row, row, QueueRow::TypeText, QueueRow::LockMark);
    return true;
}

void QueueModel::selectionRelease(int connection, int row)
{
    const auto it = m_held.find(connection);
    if (it == m_held.end())
        return;
    // Only rows in a stretch around the crawl's present position are released: from SearchBack
    // rows before m_currentIndex to SearchBack rows after the given row, cut to the table. The
    // 64-bit sums cannot overflow for a large row number.
    const qint64 first = std::max<qint64>(qint64(m_currentIndex) - SearchBack, 0);
    const qint64 last = std::min<qint64>(qint64(row) + SearchBack, qint64(count()) - 1);
    if (first > last)
        return;
    // The rows are copied out first, because freeRow removes each from the very list being walked
    // and would invalidate the iterator.
    std::vector<int> rows;
    for (auto r = std::lower_bound(it->second.begin(), it->second.end(), int(first));
         r != it->second.end() && *r <= last; ++r)
        rows.push_back(*r);
    for (int r : rows) {
        freeRow(r);
        announceRows(r, r, QueueRow::TypeText, QueueRow::LockMark);
    }
    if (!rows.empty())
        emit rowsFreed();
}

// Frees all rows of the connection wherever they are, unlike selectionRelease with its limited
// stretch. It walks the copy that rowsHeldBy returns, since freeing shortens the original list.
void QueueModel::releaseRowsOf(int connection)
{
    const std::vector<int> rows = rowsHeldBy(connection);
    for (int r : rows) {
        freeRow(r);
        announceRows(r, r, QueueRow::TypeText, QueueRow::LockMark);
    }
    if (!rows.empty())
        emit rowsFreed();
}

std::vector<int> QueueModel::rowsHeldBy(int connection) const
{
    const auto it = m_held.find(connection);
    if (it == m_held.end())
        return {};
    return {it->second.begin(), it->second.end()};
}

// Picks a row, gives back whatever the connection still held and claims the pick; -1 means there
// was nothing to take. Example: the search starts at 10, row 14 is free and the connection holds
// 10 and 12. Row 10 is passed over as the first row of the search, 12 comes before 14, so 12 is
// claimed anew and 10 becomes free.
int QueueModel::claimNext(int connection)
{
    const int start = std::max(getLastIndex() - SearchBack, 0);
    int chosen = -1;
    const qint64 free = m_free.next(start);
    qint64 own = -1;
    const auto entry = m_held.find(connection);
    const std::vector<int>* held = entry != m_held.end() && !entry->second.empty() ? &entry->second : nullptr;
    if (held) {
        // The first row of the search is not tested for a stale own mark.
        const auto after = std::upper_bound(held->begin(), held->end(), start);
        if (after != held->end())
            own = *after;
    }
    // The nearest row from the start on wins, free or own. Failing both, the connection's lowest
    // held row is taken, and only then the first free row of the whole table.
    if (free >= 0 && (own < 0 || free < own))
        chosen = int(free);
    else if (own >= 0)
        chosen = int(own);
    else if (held)
        chosen = held->front();
    else if (!m_free.empty())
        chosen = int(m_free.first());
    // The release comes before the claim: a chosen row that the connection already holds still has
    // its mark, and selectionLock would refuse it.
    releaseRowsOf(connection);
    if (chosen >= 0)
        selectionLock(chosen, connection);
    return chosen;
}

// Takes a free row without giving back or considering the rows the connection already holds, which
// is the difference from claimNext.
int QueueModel::claimFree(int connection)
{
    if (m_free.empty())
        return -1;
    qint64 chosen = m_free.next(std::max(getLastIndex() - SearchBack, 0));
    // With nothing free from the search start on, the earliest free row in the table is used.
    if (chosen < 0)
        chosen = m_free.first();
    selectionLock(int(chosen), connection);
    return int(chosen);
}

// --- Outcomes ---------------------------------------------------------------------------------

bool QueueModel::fileDownloadDone(int row, const QString& mimeType, const QVariant& picture)
{
    QueueRow& r = at(row);
    // A row finishes once: a second report changes nothing and is not counted again.
    if (r.lock == QueueRow::Lock::Done)
        return false;
    writeLockMark(row, m_texts.done, m_doneLock, m_doneHolder);
    r.picture = pictureNumber(picture);
    store(row, QueueRow::TypeText, mimeType);
    // The status changes from the claim text to the number of addresses countEmail has gathered
    // for the row.
    store(row, QueueRow::StatusText, countText(r.emailCount));
    ++m_totalFilesDumped;
    announceRows(row, row, QueueRow::Picture, QueueRow::LockMark);
    return true;
}

bool QueueModel::fileDownloadError(int row, qint64 statusCode, const QString& reason, qint64 retries,
                                   const QVariant& picture)
{
    QueueRow& r = at(row);
    if (r.lock == QueueRow::Lock::Done)
        return false;
    // A failed row is locked as done too, so no connection claims it again and it counts among the
    // finished rows. The error mark and the status text tell it from a success.
    writeLockMark(row, m_texts.done, m_doneLock, m_doneHolder);
    r.picture = pictureNumber(picture);
    store(row, QueueRow::TypeText, reason);
    store(row, QueueRow::StatusText,
          QStringLiteral("[") + m_texts.error + QStringLiteral(" ") + QString::number(statusCode)
              + QStringLiteral("]"));
    store(row, QueueRow::ErrorMark, m_texts.error);
    store(row, QueueRow::RetryCount, QString::number(retries));
    ++m_totalFilesDumped;
    ++m_failedRows;
    // 401 is the HTTP status for missing or refused authorisation. Such a row counts here as well
    // as among the failed rows.
    if (statusCode == 401)
        ++m_authRefusedRows;
    announceRows(row, row, QueueRow::Picture, QueueRow::LockMark);
    return true;
}

// With 5 rows, row 3 leads to 4, and row 4, the last, stays 4.
int QueueModel::rowToSelectAfter(int row) const
{
    return row + 1 <= count() - 1 ? row + 1 : row;
}

// Moves the position to just before the next row that is not done. With rows 0 to 4 done and 5
// open the answer is 4; with row 0 open it is 0. When nothing open follows, the position stays.
// The search goes on from the last answer, so finished rows at the front are not walked again.
int QueueModel::getLastIndex()
{
    const qint64 i = m_notDone.next(m_currentIndex);
    if (i >= 0 && i < count())
        m_currentIndex = i == 0 ? 0 : int(i - 1);
    return m_currentIndex;
}

qint64 QueueModel::countEmail(int row)
{
    QueueRow& r = at(row);
    const qint64 n = r.emailCount + 1;
    // The number is kept apart from the status text, so it survives when a release or a new claim
    // overwrites that text.
    r.emailCount = n;
    store(row, QueueRow::StatusText, countText(n));
    static const QList<int> roles{Qt::DisplayRole, EmailCountRole};
    announce(row, QueueRow::StatusText, roles);
    return n;
}

// --- End marks --------------------------------------------------------------------------------

void QueueModel::freeUnfinished(const std::set<int>& kept)
{
    int first = -1;
    int last = -1;
    bool freed = false;
    // Steps by row number and not by iterator, because freeRow writes to this same index during
    // the walk.
    for (qint64 i = m_notDone.first(); i >= 0; i = m_notDone.next(i + 1)) {
        const int r = int(i);
        if (kept.count(r))
            continue;
        // The old state has to be read before freeRow resets it. Rows that were free already do
        // not make the signal due.
        freed = at(r).lock != QueueRow::Lock::Free || freed;
        freeRow(r);
        if (first < 0)
            first = r;
        last = r;
    }
    announceRows(first, last, QueueRow::TypeText, QueueRow::LockMark);
    if (freed)
        emit rowsFreed();
}

void QueueModel::cancelUnfinished(const QVariant& stopPicture)
{
    // The picture is looked up once, and each cancelled row then takes the same number.
    const uint32_t stop = pictureNumber(stopPicture);
    int first = -1;
    int last = -1;
    // Walks all rows and not just the open ones, since done rows may need their status text put
    // right as well.
    for (int i = 0; i < count(); ++i) {
        QueueRow& r = m_rows[size_t(i)];
        bool touched = false;
        if (r.lock != QueueRow::Lock::Done) {
            store(i, QueueRow::StatusText, m_texts.cancelled);
            // The mark takes the row out of the free index, so it cannot be claimed, but it stays
            // among the rows not done, where freeUnfinished can find and free it.
            writeLockMark(i, m_texts.cancelled);
            r.picture = stop;
            touched = true;
        }
        // A row that is done but still reads as being processed gets the done text. Rows cancelled
        // just above no longer have the Done state and are not touched twice.
        if (r.lock == QueueRow::Lock::Done
            && text::equalsIgnoringCase(textOf(i, QueueRow::StatusText), m_texts.processing)) {
            store(i, QueueRow::StatusText, m_texts.done);
            touched = true;
        }
        if (touched) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    announceRows(first, last, QueueRow::Picture, QueueRow::LockMark);
}

// --- Per-row figures --------------------------------------------------------------------------

QueueRow::Lock QueueModel::lockState(int row) const
{
    return at(row).lock;
}

int QueueModel::holder(int row) const
{
    // The connection number for a claimed row, otherwise -1.
    return at(row).holder;
}

int QueueModel::depth(int row) const
{
    at(row);
    const qint64 d = text::leadingInteger(textOf(row, QueueRow::Depth));
    // A negative depth reads as 0 and one too large for an int as the largest int.
    return int(std::clamp<qint64>(d, 0, std::numeric_limits<int>::max()));
}

int QueueModel::transportRetries(int row) const
{
    return at(row).transportRetries;
}

int QueueModel::addTransportRetry(int row)
{
    // Returns the count including this retry. freeRow does not reset it, so it carries over when
    // the row is released and claimed by another connection.
    return ++at(row).transportRetries;
}

} // namespace ferrovane
