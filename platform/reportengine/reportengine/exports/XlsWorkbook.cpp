/*
 * Produces BIFF8 workbook records. Cell records go to a spool row by row, while the shared
 * strings, custom formats and cell XFs collect in memory, because the globals that list them must
 * come before every sheet. put() keeps the current row's cells in column order, and flushRow()
 * writes them out when a later row, a new sheet or write() arrives; each sheet records its span in
 * the spool. write() builds each sheet's head and tail, computes the sheet offsets, then streams
 * the globals followed by each sheet's head, cells and tail into a compound-file stream named
 * "Workbook".
 */
#include "reportengine/exports/XlsWorkbook.h"

#include <algorithm>

#include <QBuffer>
#include <QtEndian>

#include "reportengine/exports/CompoundFile.h"
#include "reportengine/pages/Spool.h"

namespace tb {

namespace {

// Record numbers of the format.
constexpr quint16 rBOF = 0x0809, rEOF = 0x000A, rCODEPAGE = 0x0042, rWINDOW1 = 0x003D, rDATEMODE = 0x0022,
                  rFONT = 0x0031, rFORMAT = 0x041E, rXF = 0x00E0, rSTYLE = 0x0293, rBOUNDSHEET = 0x0085,
                  rSST = 0x00FC, rCONTINUE = 0x003C, rDIMENSIONS = 0x0200, rCOLINFO = 0x007D,
                  rWINDOW2 = 0x023E, rNUMBER = 0x0203, rBOOLERR = 0x0205, rLABELSST = 0x00FD;
// The largest data size of one record; the shared string table continues in CONTINUE records
// beyond it.
constexpr int kMaxRecordData = 8224;
// formats_[i] is written with index 164 + i, the same number xfFor() gives it.
constexpr int kFirstCustomFormat = 164;
// globals() writes 15 style XFs and the default cell XF before this, so xfs_[i] becomes XF 16 + i.
constexpr int kFirstCellXf = 16;

// A little-endian byte builder; each writer returns *this, so the fields chain in record order.
class Bytes {
public:
    QByteArray data;
    Bytes &u8(int v)
    {
        data.append(char(v & 0xFF));
        return *this;
    }
    Bytes &u16(int v)
    {
        char b[2];
        qToLittleEndian(quint16(v), b);
        data.append(b, 2);
        return *this;
    }
    Bytes &u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes &f64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        data.append(b, 8);
        return *this;
    }
    // UTF-16 characters (the "high byte" form of the format's strings).
    Bytes &utf16(const QString &s)
    {
        for (const QChar ch : s)
            u16(ch.unicode());
        return *this;
    }
};

// Each record is its type, then the data length as 16 bits, then the data.
void record(QByteArray &out, quint16 type, const QByteArray &data)
{
    Bytes b;
    b.u16(type).u16(int(data.size()));
    out += b.data + data;
}

QByteArray font(bool bold)
{
    Bytes b;
    const QString name = QStringLiteral("Arial");
    // The bold flag sets both the attribute field and the weight, choosing between the two weight
    // values.
    b.u16(200).u16(bold ? 1 : 0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(0).u8(0);
    b.u8(int(name.size())).u8(1).utf16(name);
    return b.data;
}

QByteArray xf(int font, int format, bool style)
{
    Bytes b;
    b.u16(font).u16(format);
    b.u16(style ? 0xFFF5 : 0x0001); // style XF (locked, parent none) or cell XF (locked, parent 0)
    b.u8(0x20).u8(0).u8(0);
    b.u8(style ? 0 : 0xF8);
    b.u32(0).u32(0).u16(0x20C0);
    return b.data;
}

// The shared string table, split into CONTINUE records where it outgrows one record. A string cut
// between two records repeats its option byte at the start of the next one.
void writeSst(QByteArray &out, const std::vector<QString> &strings, int references)
{
    // parts[0] becomes the SST record and each later part a CONTINUE record. The head holds the
    // total number of text-cell references, then the number of distinct strings.
    std::vector<QByteArray> parts(1);
    Bytes head;
    head.u32(quint32(references)).u32(quint32(strings.size()));
    parts.back() = head.data;
    for (const QString &s : strings) {
        Bytes header;
        header.u16(int(s.size())).u8(1);
        // The extra 2 bytes leave room for at least one character, so a string header never ends a
        // record on its own.
        if (parts.back().size() + header.data.size() + 2 > kMaxRecordData)
            parts.emplace_back();
        parts.back() += header.data;
        qsizetype done = 0;
        while (done < s.size()) {
            // The room is counted in whole UTF-16 characters, so no character is split; with 8220
            // bytes already used, the room is 2 characters.
            const qsizetype room = (kMaxRecordData - parts.back().size()) / 2;
            if (room <= 0) {
                parts.emplace_back();
                // A string cut across records starts the next record with the option byte again.
                parts.back().append(char(1));
                continue;
            }
            const qsizetype n = std::min(room, s.size() - done);
            Bytes chars;
            chars.utf16(s.mid(done, n));
            parts.back() += chars.data;
            done += n;
        }
    }
    record(out, rSST, parts.front());
    for (size_t i = 1; i < parts.size(); ++i)
        record(out, rCONTINUE, parts[i]);
}

bool isBuiltinGeneral(const QString &format)
{
    return format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The position is taken before push_back, so a new format gets 164 plus its new position. Each
// distinct (format, bold) pair gets one XF, which is reused on later calls.
int XlsWorkbook::xfFor(const QString &format, bool bold)
{
    int formatIndex = 0;
    if (!isBuiltinGeneral(format)) {
        const auto it = std::find(formats_.begin(), formats_.end(), format);
        formatIndex = kFirstCustomFormat + int(it - formats_.begin());
        if (it == formats_.end())
            formats_.push_back(format);
    }
    const std::pair<int, bool> key{formatIndex, bold};
    const auto it = std::find(xfs_.begin(), xfs_.end(), key);
    if (it != xfs_.end())
        return kFirstCellXf + int(it - xfs_.begin());
    xfs_.push_back(key);
    return kFirstCellXf + int(xfs_.size()) - 1;
}

// The spool exists before the first addSheet(), which reads its size.
XlsWorkbook::XlsWorkbook(QString sheetName) : spool_(std::make_unique<Spool>())
{
    addSheet(std::move(sheetName));
}

XlsWorkbook::~XlsWorkbook() = default;

void XlsWorkbook::addSheet(QString sheetName)
{
    // The pending row is flushed first, so the previous sheet's records end exactly where the new
    // sheet's begin.
    if (!sheets_.empty()) {
        flushRow();
        sheets_.back().cellsEnd = spool_->size();
    }
    // Setting row_ to -1 lets row 0 start the new sheet.
    row_ = -1;
    const qint64 at = spool_->size();
    sheets_.push_back(Sheet{std::move(sheetName), at, at, 0, {}, -1});
}

void XlsWorkbook::flushRow()
{
    QByteArray records;
    // rowCells_ is sorted by column, so the records go out in column order.
    for (const auto &[column, cell] : rowCells_) {
        switch (cell.kind) {
        case Cell::Kind::Number:
            record(records, rNUMBER, Bytes().u16(row_).u16(column).u16(cell.xf).f64(cell.number).data);
            break;
        case Cell::Kind::Bool:
            record(records, rBOOLERR,
                   Bytes().u16(row_).u16(column).u16(cell.xf).u8(cell.number != 0).u8(0).data);
            break;
        case Cell::Kind::Text:
            record(records, rLABELSST,
                   Bytes().u16(row_).u16(column).u16(cell.xf).u32(quint32(cell.sst)).data);
            break;
        }
    }
    spool_->write(records);
    rowCells_.clear();
}

void XlsWorkbook::put(int row, int column, Cell cell)
{
    // A row earlier than the current one, or a position outside the limits, drops the cell and
    // marks the workbook so that write() returns false.
    if (row < 0 || column < 0 || row >= kMaxRows || column >= kMaxColumns || row < row_) {
        overflow_ = true;
        return;
    }
    Sheet &sheet = sheets_.back();
    if (row > row_) {
        flushRow();
        row_ = row;
    }
    sheet.rows = std::max(sheet.rows, row + 1);
    sheet.maxColumn = std::max(sheet.maxColumn, column);
    auto &cells = rowCells_;
    // A binary search keeps rowCells_ sorted; a second value for the same column replaces the
    // first.
    auto it = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const std::pair<int, Cell> &c, int col) { return c.first < col; });
    if (it != cells.end() && it->first == column) {
        // textCells_ counts the text cells currently held, which becomes the SST reference total;
        // replacing a text with a text leaves the count unchanged.
        textCells_ -= it->second.kind == Cell::Kind::Text;
        it->second = cell;
    } else {
        cells.insert(it, {column, cell});
    }
    textCells_ += cell.kind == Cell::Kind::Text;
}

void XlsWorkbook::setNumber(int row, int column, double value, const QString &format, bool bold)
{
    put(row, column, {Cell::Kind::Number, value, 0, xfFor(format, bold)});
}

void XlsWorkbook::setDate(int row, int column, double serial, const QString &format, bool bold)
{
    // An empty format becomes DD.MM.YYYY, so a serial number always gets a date format.
    put(row, column,
        {Cell::Kind::Number, serial, 0,
         xfFor(format.isEmpty() ? QStringLiteral("DD.MM.YYYY") : format, bold)});
}

void XlsWorkbook::setBool(int row, int column, bool value, bool bold)
{
    put(row, column, {Cell::Kind::Bool, value ? 1.0 : 0.0, 0, xfFor(QString(), bold)});
}

void XlsWorkbook::setText(int row, int column, const QString &text, bool bold)
{
    // The text is cut before the lookup, so texts that differ only after 32767 characters share
    // one string.
    const QString cut = text.left(32767); // the longest text a cell holds
    auto it = stringIndex_.constFind(cut);
    if (it == stringIndex_.constEnd()) {
        it = stringIndex_.insert(cut, int(strings_.size()));
        strings_.push_back(cut);
    }
    put(row, column, {Cell::Kind::Text, 0, *it, xfFor(QString(), bold)});
}

void XlsWorkbook::setColumnWidth(int column, double characters)
{
    // Widths apply only to the current sheet; columns out of range are ignored without marking
    // overflow.
    if (column >= 0 && column < kMaxColumns)
        sheets_.back().widths[column] = characters;
}

QByteArray XlsWorkbook::globals(const std::vector<qint64> &sheetOffsets) const
{
    QByteArray globals;
    Bytes bof;
    bof.u16(0x0600).u16(0x0005).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x0006);
    record(globals, rBOF, bof.data);
    record(globals, rCODEPAGE, Bytes().u16(1200).data);
    record(globals, rWINDOW1,
           Bytes().u16(0).u16(0).u16(0x3A5C).u16(0x2338).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258).data);
    record(globals, rDATEMODE, Bytes().u16(0).data);
    for (int i = 0; i < 4; ++i)
        record(globals, rFONT, font(false));
    // The four regular fonts fill indices 0 to 3, and xf() refers to the bold font as 5.
    record(globals, rFONT, font(true)); // font index 5 (index 4 does not exist in the format)
    for (size_t i = 0; i < formats_.size(); ++i) {
        Bytes f;
        f.u16(kFirstCustomFormat + int(i)).u16(int(formats_[i].size())).u8(1).utf16(formats_[i]);
        record(globals, rFORMAT, f.data);
    }
    for (int i = 0; i < kFirstCellXf - 1; ++i)
        record(globals, rXF, xf(0, 0, true));
    record(globals, rXF, xf(0, 0, false)); // 15: the default cell format
    // The entries go out in xfs_ order after XF 15, matching xfFor()'s numbering.
    for (const auto &[format, bold] : xfs_)
        record(globals, rXF, xf(bold ? 5 : 0, format, false));
    record(globals, rSTYLE, Bytes().u16(0x8000).u8(0).u8(0xFF).data);
    for (size_t i = 0; i < sheets_.size(); ++i) {
        // The sheets follow the globals; their offsets count from the stream's start.
        Bytes sheetEntry;
        // With no offsets, each entry gets 0. Because the field is fixed width, the size is the
        // same as with the real offsets.
        sheetEntry.u32(quint32(sheetOffsets.empty() ? 0 : sheetOffsets[i]))
            .u8(0)
            .u8(0)
            .u8(int(sheets_[i].name.size()))
            .u8(1)
            .utf16(sheets_[i].name);
        record(globals, rBOUNDSHEET, sheetEntry.data);
    }
    // The reference count is capped so that it fits the 32-bit field.
    writeSst(globals, strings_, int(std::min<qint64>(textCells_, 0x7FFFFFFF)));
    record(globals, rEOF, {});
    return globals;
}

QByteArray XlsWorkbook::sheetHead(const Sheet &source) const
{
    QByteArray sheet;
    Bytes sbof;
    sbof.u16(0x0600).u16(0x0010).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x0006);
    record(sheet, rBOF, sbof.data);
    for (const auto &[column, width] : source.widths)
        record(sheet, rCOLINFO,
               Bytes()
                   .u16(column)
                   .u16(column)
                   .u16(std::clamp(int(width * 256), 256, 255 * 256))
                   .u16(15)
                   .u16(0)
                   .u16(0)
                   .data);
    record(sheet, rDIMENSIONS,
           Bytes().u32(0).u32(quint32(source.rows)).u16(0).u16(source.maxColumn + 1).u16(0).data);
    return sheet;
}

QByteArray XlsWorkbook::sheetTail(bool selected) const
{
    // Only the first sheet is selected and shown.
    QByteArray sheet;
    record(sheet, rWINDOW2,
           Bytes().u16(selected ? 0x06B6 : 0x00B6).u16(0).u16(0).u32(64).u16(0).u16(0).u32(0).data);
    record(sheet, rEOF, {});
    return sheet;
}

bool XlsWorkbook::write(QIODevice &out)
{
    // Flushes the last row and closes the final sheet's span before any sizes are taken.
    flushRow();
    sheets_.back().cellsEnd = spool_->size();
    if (overflow_ || !spool_->ok())
        return false;
    // The sizes first: the globals name each sheet's offset, the container the stream's length.
    std::vector<QByteArray> heads, tails;
    qint64 sheetBytes = 0;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        heads.push_back(sheetHead(sheets_[i]));
        tails.push_back(sheetTail(i == 0));
        sheetBytes +=
            heads.back().size() + (sheets_[i].cellsEnd - sheets_[i].cellsBegin) + tails.back().size();
    }
    // Measures the globals without offsets, which gives the same size as with the real 32-bit
    // offsets.
    const qint64 globalsSize = globals({}).size();
    std::vector<qint64> offsets;
    // The first sheet starts right after the globals, and each later sheet after the previous
    // one's head, cells and tail. With globals of 2000 bytes and a 500-byte first sheet, the
    // offsets are 2000 and 2500.
    qint64 at = globalsSize;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        offsets.push_back(at);
        at += heads[i].size() + (sheets_[i].cellsEnd - sheets_[i].cellsBegin) + tails[i].size();
    }
    const QByteArray head = globals(offsets);
    // The stream length is declared up front as the globals plus all sheets; any short write or
    // failed spool copy makes the callback return false.
    return writeCompoundFile(
        out, QStringLiteral("Workbook"), globalsSize + sheetBytes, [&](QIODevice &stream) {
            if (stream.write(head) != head.size())
                return false;
            for (size_t i = 0; i < sheets_.size(); ++i)
                if (stream.write(heads[i]) != heads[i].size() ||
                    !spool_->copyTo(stream, sheets_[i].cellsBegin, sheets_[i].cellsEnd) ||
                    stream.write(tails[i]) != tails[i].size())
                    return false;
            return true;
        });
}

QByteArray XlsWorkbook::bytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Returns an empty array when write() fails, instead of partial bytes.
    return write(buffer) ? bytes : QByteArray();
}

} // namespace tb
