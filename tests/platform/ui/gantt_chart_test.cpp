// The Gantt chart widget: ranges, row window, hit test, zoom and pan.
#include <cmath>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "base/DateTime.h"
#include "ui/GanttChart.h"
#include "ui_test_main.h"

using ui::GanttChart;

namespace {

// Day values in these tests add fractions to kTag, so 1.0 is one day and 0.25 is six hours after
// it.
const double kTag = base::encodeDate(2024, 3, 5);

// Adds one bar per row: row r runs from kTag + r·0.25 for half a day and is labelled K-r, so three
// rows end at kTag + 0.5 + 0.5 = kTag + 1.0.
void fuellen(GanttChart &c, int zeilen)
{
    for (int r = 0; r < zeilen; ++r)
        c.addBar(
            {kTag + r * 0.25, kTag + r * 0.25 + 0.5, r, QColor(Qt::blue), QStringLiteral("K-%1").arg(r)});
}

} // namespace

class GanttChartTest : public QObject {
    Q_OBJECT
private slots:
    // The automatic time range spans the earliest start to the latest end; setting a range leaves
    // automatic mode until setTimeAutomatic restores it.
    void axisRangesSetAndAutomatic()
    {
        GanttChart c;
        fuellen(c, 3);
        QVERIFY(c.timeAutomatic());
        QCOMPARE(c.timeMinimum(), kTag);
        QCOMPARE(c.timeMaximum(), kTag + 1.0);
        c.setTimeRange(kTag - 1, kTag + 2);
        QCOMPARE(c.timeMinimum(), kTag - 1);
        QCOMPARE(c.timeMaximum(), kTag + 2);
        // Scrolling by one day moves both ends: kTag − 1 … kTag + 2 becomes kTag … kTag + 3.
        c.scrollTime(1);
        QCOMPARE(c.timeMinimum(), kTag);
        QCOMPARE(c.timeMaximum(), kTag + 3);
        c.setTimeAutomatic();
        QCOMPARE(c.timeMinimum(), kTag);
        QCOMPARE(c.rowLabel(2), QString("K-2"));
        // Two given labels take rows 0 and 1; row 2 still shows its bar's label.
        c.setRowLabels({"A", "B"});
        QCOMPARE(c.rowLabel(1), QString("B"));
        QCOMPARE(c.rowLabel(2), QString("K-2"));
    }

    // With 20 rows and automatic rows off, 15 rows are visible and scrolling is held to 0 … 20 −
    // 15.
    void rowWindowScrolls()
    {
        GanttChart c;
        fuellen(c, 20);
        QCOMPARE(c.lastRow(), 19);
        c.setRowsAutomatic(false);
        QCOMPARE(c.visibleRows(), 15);
        QCOMPARE(c.firstRow(), 0);
        QCOMPARE(c.lastRow(), 14);
        c.scrollRows(3);
        QCOMPARE(c.firstRow(), 3);
        c.scrollRows(10); // not past the last row
        // 3 + 10 = 13 is held to 20 − 15 = 5, so rows 5 … 19 are shown.
        QCOMPARE(c.firstRow(), 5);
        QCOMPARE(c.lastRow(), 19);
        c.scrollRows(-9);
        // 5 − 9 = −4 is held to the first row, 0.
        QCOMPARE(c.firstRow(), 0);
    }

    void hitTestAndClicksReportTheBarAndButton()
    {
        GanttChart c;
        c.resize(900, 500);
        fuellen(c, 4);
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        // Row 1's bar spans kTag + 0.25 … kTag + 0.75, so this point is its middle.
        const QPoint mitte = c.pointAt(kTag + 0.25 + 0.25, 1);
        QCOMPARE(c.hitTest(mitte), 1);
        // Row 0's bar ends at kTag + 0.5, so kTag + 0.9 on that row hits nothing.
        QCOMPARE(c.hitTest(c.pointAt(kTag + 0.9, 0)), -1);
        QCOMPARE(c.hitTest(QPoint(2, 2)), -1);
        QSignalSpy klicks(&c, &GanttChart::barClicked);
        QTest::mouseClick(&c, Qt::LeftButton, {}, mitte);
        // Row 2's bar spans kTag + 0.5 … kTag + 1.0, so the right click lands on it.
        QTest::mouseClick(&c, Qt::RightButton, {}, c.pointAt(kTag + 0.8, 2));
        // Both buttons emit barClicked, each with the row and the button pressed.
        QCOMPARE(klicks.count(), 2);
        QCOMPARE(klicks[0][0].toInt(), 1);
        QCOMPARE(klicks[0][1].value<Qt::MouseButton>(), Qt::LeftButton);
        QCOMPARE(klicks[1][0].toInt(), 2);
        QCOMPARE(klicks[1][1].value<Qt::MouseButton>(), Qt::RightButton);
    }

    // A drag from left to right zooms to the dragged box; the same drag made backwards undoes the
    // zoom.
    void rubberBandZoomsAndUndoes()
    {
        GanttChart c;
        c.resize(900, 500);
        fuellen(c, 4);
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        QSignalSpy zoom(&c, &GanttChart::zoomed), zurueck(&c, &GanttChart::zoomUndone);
        const QPoint von = c.pointAt(kTag + 0.1, 0), bis = c.pointAt(kTag + 0.4, 1);
        QTest::mousePress(&c, Qt::LeftButton, {}, von);
        // Moves between press and release make the gesture a drag rather than a click.
        QTest::mouseMove(&c, (von + bis) / 2);
        QTest::mouseMove(&c, bis);
        QTest::mouseRelease(&c, Qt::LeftButton, {}, bis);
        QCOMPARE(zoom.count(), 1);
        QVERIFY(c.isZoomed());
        // Zoomed, the bar of row 1 fills more of the width.
        QCOMPARE(c.hitTest(c.pointAt(kTag + 0.3, 1)), 1);
        // Dragging from bis back to von runs the other way, which undoes rather than zooms again.
        QTest::mousePress(&c, Qt::LeftButton, {}, bis);
        QTest::mouseMove(&c, (von + bis) / 2);
        QTest::mouseMove(&c, von);
        QTest::mouseRelease(&c, Qt::LeftButton, {}, von);
        QCOMPARE(zurueck.count(), 1);
        QVERIFY(!c.isZoomed());
        // Panning with the right button moves the view, no click.
        QSignalSpy klicks(&c, &GanttChart::barClicked);
        // The x of kTag before panning, compared after the 100-pixel drag.
        const double vorher = c.pointAt(kTag, 0).x();
        const QPoint start = c.pointAt(kTag + 0.6, 2);
        QTest::mousePress(&c, Qt::RightButton, {}, start);
        QTest::mouseMove(&c, start + QPoint(30, 0));
        QTest::mouseMove(&c, start + QPoint(100, 0));
        QTest::mouseRelease(&c, Qt::RightButton, {}, start + QPoint(100, 0));
        QCOMPARE(klicks.count(), 0);
        // The view follows the drag to within 2 pixels, room for rounding.
        QVERIFY(std::abs(c.pointAt(kTag, 0).x() - vorher - 100) <= 2);
    }

    // Printed, the chart keeps its proportions: the title is as high against the page as it is
    // against the chart on screen.
    void printKeepsTheTextInProportion()
    {
        // QProcess::execute returns a negative value when the program cannot be started or
        // crashes.
        if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
            QSKIP("pdftotext is not installed");
        GanttChart c;
        c.resize(1000, 600);
        fuellen(c, 20);
        c.setTitle(QStringLiteral("Wochenplan"));
        c.setTimeRange(kTag, kTag + 7);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("gantt.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Landscape);
        c.print(printer);
        if (const QByteArray keep = qgetenv("KARVEN_RENDER_DIR"); !keep.isEmpty()) // to look at it
            QFile::copy(pdf, QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("gantt.pdf")));
        QProcess words;
        // With -bbox and "-" as output, pdftotext writes HTML to standard output with the page
        // size and each word's box in points.
        words.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(words.waitForFinished(20000));
        const QString html = QString::fromUtf8(words.readAllStandardOutput());
        const auto page =
            QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(html);
        const auto title = QRegularExpression(QStringLiteral("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                                                             "yMax=\"([\\d.]+)\">Wochenplan<"))
                               .match(html);
        QVERIFY2(page.hasMatch() && title.hasMatch(), qPrintable(html.left(2000)));
        const double pageWidth = page.captured(1).toDouble(), pageHeight = page.captured(2).toDouble();
        // The title's printed height is its box's yMax minus yMin.
        const double printed = title.captured(2).toDouble() - title.captured(1).toDouble();
        // The chart fills the page at the smaller of the two ratios; a 1000×600 widget on an
        // 800×600 page scales by 0.8.
        const double scale = std::min(pageWidth / c.width(), pageHeight / c.height());
        const double onScreen = QFontMetricsF(c.font()).height() * scale;
        // The printed title may be half to one and a half times its scaled screen height.
        QVERIFY2(printed > 0.5 * onScreen && printed < 1.5 * onScreen,
                 qPrintable(QStringLiteral("%1 pt printed, %2 pt expected").arg(printed).arg(onScreen)));
    }

    // Thousands of bookings lie on a few rows, most under others: leaving out what later bars
    // cover wholly must not change a pixel, whether bars reach beyond the plot, are narrow or wide,
    // sit on a shadowed (3-D) line, or on rows too thin to hold their labels.
    void coveredBarsAreLeftOutWithoutChangingThePicture()
    {
        // zeilen is the row count, balken the bar count, groesse the widget size, dreiD the
        // shadowed look, zoom whether a zoomed view is drawn.
        struct Fall {
            const char *name;
            int zeilen;
            int balken;
            QSize groesse;
            bool dreiD;
            bool zoom;
            bool stunden = false; // starts and ends on whole hours: bars that touch
            bool paare = false;   // each bar followed by one a few pixels longer at both ends
            bool gleich = false;  // a few extents, each taken by many bars (the same hours every day)
        };
        const Fall faelle[] = {
            {"eine Zeile", 1, 600, {780, 180}, false, false},
            {"eine Zeile, wenige Balken", 1, 40, {780, 180}, false, false},
            {"eine Zeile, 3-D", 1, 600, {780, 180}, true, false},
            {"drei Zeilen", 3, 120, {780, 300}, false, false},
            {"dünne Zeilen", 40, 600, {600, 260}, false, false},
            {"Zoom", 2, 600, {780, 240}, false, true},
            {"volle Stunden", 1, 600, {780, 180}, false, false, true},
            {"volle Stunden, schmal", 1, 300, {517, 180}, false, false, true},
            {"knapp verdeckt", 1, 12, {780, 180}, false, false, false, true},
            {"gleiche Zeiten", 1, 300, {780, 180}, false, false, false, false, true},
            {"gleiche Zeiten, 3-D", 2, 300, {780, 240}, true, false, false, false, true},
        };
        for (const Fall &f : faelle) {
            GanttChart c;
            c.resize(f.groesse);
            c.setThreeD(f.dreiD);
            // Bars of every length, many reaching beyond both ends of the day shown.
            for (int i = 0; i < f.balken; ++i) {
                // (i·37 % 97) / 60 runs from 0 to 1.6, so starts fall between kTag − 0.3 and kTag
                // + 1.3.
                double start = kTag - 0.3 + (i * 37 % 97) / 60.0;
                // Every seventh bar lasts 0.5 to 2.7 days, the others 0.01 to about 0.3.
                double laenge = i % 7 == 0 ? 0.5 + (i * 53 % 89) / 40.0 : 0.01 + (i * 53 % 89) / 300.0;
                if (f.gleich) {
                    // Five starts 0.1 apart and three lengths, 0.15, 0.35 and 0.55, give fifteen
                    // extents shared by many bars.
                    start = kTag + 0.1 * (i % 5) - 0.05;
                    laenge = 0.15 + 0.2 * (i % 3);
                }
                if (f.stunden) {
                    // Snaps the start down to a whole hour: kTag + 0.1 gives (0.35·24) = 8.4,
                    // floored to 8, so kTag − 0.25 + 8/24 = kTag + 0.083.
                    start = kTag - 0.25 + std::floor((start - kTag + 0.25) * 24) / 24;
                    // The length is rounded to whole hours, at least one hour.
                    laenge = std::max(1.0, std::round(laenge * 24)) / 24;
                }
                c.addBar({start, start + laenge, i % f.zeilen, QColor::fromHsv((i * 47) % 360, 150, 235),
                          QStringLiteral("K-%1").arg(i, 5, 10, QLatin1Char('0'))});
                if (f.paare) {
                    // 1 to 3 pixels of 620 a day: it covers the bar, not the squares at its ends.
                    const double rand = (1 + i % 3) / 620.0;
                    // The wider gray bar is added after its partner on the same row and has no
                    // label.
                    c.addBar(
                        {start - rand, start + laenge + rand, i % f.zeilen, QColor(Qt::gray), QString()});
                }
            }
            // A one-day range leaves many bars reaching past both edges of the plot.
            c.setTimeRange(kTag, kTag + 1);
            if (f.zoom)
                c.zoomTo(kTag + 0.2, kTag + 0.7, 0.4, 1.6);
            // Renders the chart onto a white image, with covered bars either painted or left out.
            const auto bild = [&c](bool alles) {
                c.setPaintCovered(alles);
                QImage image(c.size(), QImage::Format_ARGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                c.render(painter, image.rect());
                return image;
            };
            const QImage ohne = bild(false);
            const QImage mit = bild(true);
            // Both pictures must match pixel for pixel; the case name shows which case failed.
            QVERIFY2(ohne == mit, f.name);
        }
    }
};

UI_TEST_MAIN(GanttChartTest)
#include "gantt_chart_test.moc"
