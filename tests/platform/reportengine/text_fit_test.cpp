// Text that does not fit its cell or box is set smaller rather than cut; a number that does not fit
// even at the smallest size shows as overflowing, never with digits lost.
#include <chrono>
#include <iostream>

#include <QHash>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "reportengine/layout/Layouter.h"
#include "reportengine/layout/TextFit.h"
#include "reportengine/paint/PagePainter.h"
#include "temp_dir.h"

namespace {

struct Shown {
    QString text;
    double sizePt = 0;
};

// The text runs a one-cell table row shows for `value` in a cell `widthMm` wide at 9 pt.
std::vector<Shown> cellShows(const QString &value, double widthMm, bool wrap)
{
    tb::Project project = enginetest::listProject();
    tb::PageObject &table = project.objects.back();
    tb::CellDef cell;
    cell.expr = QStringLiteral("Wert");
    cell.widthMm = widthMm;
    cell.align = tb::Align::Right;
    cell.wrap = wrap;
    table.table.rows = {tb::LineDef{}};
    table.table.rows[0].cells = {cell};
    const tb::Layouter layouter(project, QString(), {});
    tb::EvalContext context;
    context.lookup = [&](const QString &) -> std::optional<tb::Value> { return tb::Value::ofText(value); };
    std::vector<Shown> shown;
    for (const auto &item : layouter.rows(context, 0).items)
        if (item.kind == tb::Primitive::Kind::Text)
            shown.push_back({item.text, item.font.sizePt});
    return shown;
}

TEST(TextFit, ACellSetsWhatItCannotHoldSmallerAndANumberNeverLosesDigits)
{
    struct Case {
        const char *value;
        double widthMm;
        bool wrap;
        const char *shown; // one run expected
        double minPt, maxPt;
    } cases[] = {
        {"1.234,56", 30, false, "1.234,56", 9, 9},              // fits: as it is
        {"1.234.567,89", 18, false, "1.234.567,89", 6, 8.5},    // smaller, whole
        {"-99.999.999,99", 10, false, "###", 6, 6},             // not even at 6 pt: marked
        {"31.12.2024", 13, true, "31.12.2024", 6, 8.5},         // a date is one piece too
        {"Kühltransporte", 19, true, "Kühltransporte", 6, 8.5}, // one word wider than its cell
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const auto shown = cellShows(QString::fromUtf8(c.value), c.widthMm, c.wrap);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QString::fromUtf8(c.shown));
        EXPECT_GE(shown[0].sizePt, c.minPt);
        EXPECT_LE(shown[0].sizePt, c.maxPt);
    }
    // A long text of several words wraps at its own size before anything is set smaller.
    const auto lines = cellShows(QStringLiteral("Überführung nach München über Würzburg"), 30, true);
    ASSERT_GT(lines.size(), 1u);
    for (const Shown &l : lines)
        EXPECT_EQ(l.sizePt, 9);
}

// A word that does not fit its cell even at the smallest size goes on in the next line, whole; a
// number is never split.
TEST(TextFit, AWordTooLongEvenAtTheSmallestSizeGoesOnInTheNextLine)
{
    const auto word = cellShows(QStringLiteral("Kühltransporter"), 8, true);
    ASSERT_GT(word.size(), 1u);
    QString joined;
    for (const Shown &s : word) {
        joined += s.text;
        EXPECT_EQ(s.sizePt, tb::kMinFitPt);
    }
    EXPECT_EQ(joined, QStringLiteral("Kühltransporter"));
    const auto number = cellShows(QStringLiteral("1.234.567,89"), 8, true);
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(number[0].text, tb::overflowMark());
}

TEST(TextFit, NumberTexts)
{
    for (const char *number : {"0,00", "-1.250,50", "99.999.999,99", "1234567", "31.12.2024", "+5"})
        EXPECT_TRUE(tb::isNumberText(QString::fromUtf8(number))) << number;
    for (const char *text : {"", "HH-AB 123", "12 Stück", "1,2,3", "abc", "1.234,5 l"})
        EXPECT_FALSE(tb::isNumberText(QString::fromUtf8(text))) << text;
}

// The page objects of `project` laid out on its first page, every field giving `value`.
tb::Page pageObjectsOf(const tb::Project &project, const QString &value)
{
    const tb::Layouter layouter(project, QString(), {});
    tb::EvalContext context;
    context.lookup = [&](const QString &) -> std::optional<tb::Value> { return tb::Value::ofText(value); };
    tb::Page page;
    page.number = 1;
    layouter.drawPageObjects(page, context);
    return page;
}

// A text box shrinks all its paragraphs until they fit its width and height; only below 6 pt does
// it cut.
TEST(TextFit, ATextBoxShrinksToHoldItsText)
{
    const QString name = QStringLiteral("Spedition Bärbel Müllers Güterverkehrsgesellschaft mbH & Co. KG");
    struct Case {
        double widthMm, heightMm;
        bool wrap;
        bool whole;
    } cases[] = {
        {120, 6, false, true}, // fits at its size
        {80, 6, false, true},  // one line, smaller
        {58, 6, true, true},   // two lines, smaller
        {20, 6, true, false},  // no room even at 6 pt
    };
    testsupport::TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.widthMm);
        tb::Project project = enginetest::cardProject();
        tb::PageObject box;
        box.type = tb::PageObject::Type::Text;
        box.name = QStringLiteral("Firma");
        box.rectMm = QRectF(15, 80, c.widthMm, c.heightMm);
        tb::Paragraph paragraph;
        paragraph.expr = QStringLiteral("Firma");
        paragraph.wrap = c.wrap;
        box.paragraphs = {paragraph};
        project.objects = {box};
        tb::Page page = pageObjectsOf(project, name);
        QString shown;
        double size = 99;
        for (const auto &item : page.items) {
            if (item.kind != tb::Primitive::Kind::Text)
                continue;
            shown += item.text;
            size = std::min(size, item.font.sizePt);
            EXPECT_LE(item.origin.y() + 0.1, tb::mmToPt(80 + c.heightMm)); // inside the box
        }
        EXPECT_EQ(QString(shown).remove(u' ') == QString(name).remove(u' '), c.whole) << shown.toStdString();
        EXPECT_GE(size, tb::kMinFitPt);
        EXPECT_EQ(size < 9, c.widthMm < 120);
        if (!c.whole)
            continue;
        // Printed, the text keeps the size it was laid out in (half points too), inside its box.
        page.sizePt = QSizeF(595, 842);
        const QString pdf = QString::fromStdString((dir.path() / "box.pdf").string());
        ASSERT_TRUE(tb::PagePainter::writePdf(
            pdf, 1, [&page](int) { return &page; }, QString(), QString()));
        const auto words = enginetest::pdfWords(pdf);
        ASSERT_FALSE(words.empty());
        for (const auto &word : words) {
            EXPECT_GE(word.xMin, tb::mmToPt(15) - 0.5) << word.text.toStdString();
            EXPECT_LE(word.xMax, tb::mmToPt(15 + c.widthMm) + 0.5) << word.text.toStdString();
        }
    }
}

// The search for the first step that fits finds it from any guess, in calls that grow with how far
// the guess is off, not with the number of steps.
TEST(TextFit, TheSearchFindsTheFirstFittingStepFromAnyGuess)
{
    for (const int last : {1, 2, 3, 7, 40, 1000000}) {
        std::vector<int> firsts = {1, 2, last / 2 + 1, last - 1, last, last + 1}; // last + 1: none fits
        for (const int first : firsts) {
            if (first < 1)
                continue;
            for (const int guess :
                 {-5, 1, first - 3, first - 1, first, first + 1, first + 9, last, last + 3}) {
                SCOPED_TRACE(testing::Message() << last << " " << first << " " << guess);
                int calls = 0, fittedAt = -1;
                const int step = tb::firstFittingStep(last, guess, [&](int s) {
                    EXPECT_GE(s, 1);
                    EXPECT_LE(s, last);
                    ++calls;
                    if (s >= first)
                        fittedAt = s;
                    return s >= first;
                });
                EXPECT_EQ(step, std::min(first, last));
                if (fittedAt >= 0) {
                    EXPECT_EQ(fittedAt, step);
                }
                const int off = std::abs(std::clamp(guess, 1, last) - std::min(first, last));
                int bits = 0;
                while (off >> bits)
                    ++bits;
                EXPECT_LE(calls, 2 * bits + 2);
            }
        }
    }
}

// A card's remark box: what it shows of `text` set in `sizePt`, and the size it ends in.
struct Remark {
    QString shown;
    double sizePt = 0;
    quint64 breaks = 0; // texts broken into lines to find that size
    double seconds = 0;
};

Remark remarkIn(const QString &text, double sizePt)
{
    tb::Project project = enginetest::cardProject();
    tb::PageObject memo = project.objects.back();
    for (tb::Paragraph &paragraph : memo.paragraphs)
        paragraph.font.sizePt = sizePt;
    project.objects = {memo};
    const quint64 before = tb::TextMeasurer::measureCount();
    const auto start = std::chrono::steady_clock::now();
    const tb::Page page = pageObjectsOf(project, text);
    Remark r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.breaks = tb::TextMeasurer::measureCount() - before;
    r.sizePt = sizePt;
    for (const auto &item : page.items) {
        if (item.kind != tb::Primitive::Kind::Text)
            continue;
        r.shown += item.text;
        r.sizePt = std::min(r.sizePt, item.font.sizePt);
    }
    return r;
}

// However large the font a text is set in, the size it fits in is found with a few line breaks: the
// largest half-point size that holds it, as stepping down half a point at a time would find it.
TEST(TextFit, TheSizeThatFitsCostsNoMoreForALargerFont)
{
    QString remark;
    for (int i = 1; i <= 9; ++i)
        remark +=
            QStringLiteral("Fahrzeug %1 vor der Überführung nach München zur Hauptuntersuchung bringen, "
                           "Reifen prüfen und Ölwechsel eintragen. ")
                .arg(i);
    const QString words = QString(remark).remove(u' ');
    std::vector<Remark> fitted;
    for (const double size : {12.0, 200.0, 2000.0}) {
        fitted.push_back(remarkIn(remark, size));
        const Remark &r = fitted.back();
        std::cout << "remark box in " << size << " pt: " << r.sizePt << " pt, " << r.breaks
                  << " line breaks, " << r.seconds << " s\n";
        EXPECT_EQ(QString(r.shown).remove(u' '), words) << size;
        EXPECT_LT(r.sizePt, 12) << size;
        EXPECT_GT(r.sizePt, tb::kMinFitPt) << size;
        // The largest size on the half-point grid: set in it the text stays as it is, half a point
        // larger it does not fit.
        EXPECT_EQ(remarkIn(remark, r.sizePt).sizePt, r.sizePt) << size;
        EXPECT_LT(remarkIn(remark, r.sizePt + 0.5).sizePt, r.sizePt + 0.5) << size;
    }
    EXPECT_EQ(fitted[1].sizePt, fitted[0].sizePt);
    EXPECT_EQ(fitted[2].sizePt, fitted[0].sizePt);
    EXPECT_LE(fitted[2].breaks, fitted[1].breaks);
    EXPECT_LE(fitted[1].breaks, 12u);

    // A cell's text, fitted to its width alone, the same way.
    const QString word = QStringLiteral("Kühltransporter-Überführungsfahrt");
    const double width = 90;
    std::vector<std::pair<double, quint64>> cells;
    for (const double size : {12.0, 200.0, 2000.0}) {
        tb::RunFont font;
        font.family = QStringLiteral("Liberation Sans");
        font.sizePt = size;
        const quint64 before = tb::TextMeasurer::measureCount();
        const auto start = std::chrono::steady_clock::now();
        const tb::FittedText cell = tb::fitToWidth(word, font, width, true, width);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cells.emplace_back(cell.font.sizePt, tb::TextMeasurer::measureCount() - before);
        std::cout << "cell in " << size << " pt: " << cell.font.sizePt << " pt, " << cells.back().second
                  << " line breaks, " << seconds << " s\n";
        EXPECT_FALSE(cell.cut) << size;
        EXPECT_GT(cell.font.sizePt, tb::kMinFitPt) << size;
        font.sizePt = cell.font.sizePt + 0.5;
        bool cut = false;
        tb::TextMeasurer::instance().breakLines(word, font, width, true, width, &cut);
        EXPECT_TRUE(cut) << size;
    }
    EXPECT_EQ(cells[1].first, cells[0].first);
    EXPECT_EQ(cells[2].first, cells[0].first);
    EXPECT_LE(cells[2].second, cells[1].second);
    EXPECT_LE(cells[1].second, 12u);
}

// A font's measures grow with it however large it is set, so that a text set far too large for its
// box is not taken to fit (the measuring device's own measures overflow from about 1086 pt on).
TEST(TextFit, AVeryLargeFontIsMeasuredAsItGrows)
{
    tb::RunFont font;
    font.family = QStringLiteral("Liberation Sans");
    font.sizePt = 500;
    const auto &measurer = tb::TextMeasurer::instance();
    const auto base = measurer.metrics(font);
    for (const double size : {1000.0, 1100.0, 2000.0, 5000.0}) {
        SCOPED_TRACE(size);
        font.sizePt = size;
        const auto m = measurer.metrics(font);
        const double grown = size / 500;
        EXPECT_NEAR(m.ascentPt, base.ascentPt * grown, 0.01 * m.ascentPt);
        EXPECT_NEAR(m.descentPt, base.descentPt * grown, 0.01 * m.descentPt);
        EXPECT_NEAR(m.lineSpacingPt, base.lineSpacingPt * grown, 0.01 * m.lineSpacingPt);
    }
    // A full stop is narrow enough for the remark box at 1500 pt, but not low enough.
    const Remark dot = remarkIn(QStringLiteral("."), 1500);
    EXPECT_EQ(dot.shown, QStringLiteral("."));
    EXPECT_LT(dot.sizePt, tb::mmToPt(30));
}

} // namespace
