#include <functional>
#include <memory>

#include <QApplication>
#include <QCalendarWidget>
#include <QCompleter>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/BandedStyle.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Connect.h"
#include "ui/DatePicker.h"
#include "ui/FormBase.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/PopupMenu.h"
#include "ui/RadioGroup.h"
#include "ui/StylePixmaps.h"
#include "ui/testing/ScriptedMessages.h"
#include "ui_test_main.h"

using namespace ui;
using ui::testing::ScriptedMessages;

namespace {

QPoint tabCentre(QTabBar *bar, int index)
{
    return bar->tabRect(index).center();
}

// What an editable box shows of itself and of its drop-down, as text; with
// its completer, unless it has not made it yet.
QString editableBoxState(QComboBox &box, bool withCompleter = true)
{
    QStringList s;
    QLineEdit *editor = box.lineEdit();
    s << QString::number(box.isEditable()) << QString::number(box.focusPolicy())
      << QString::number(box.testAttribute(Qt::WA_Resized)) << QString::number(box.width())
      << QString::number(box.height()) << QString::number(editor->hasFrame())
      << QString::number(editor->focusProxy() == &box) << editor->palette().color(QPalette::Base).name()
      << QString::number(editor->geometry().width());
    if (withCompleter) {
        const QCompleter *completer = editor->completer();
        if (!completer)
            return QStringLiteral("no completer");
        s << QString::number(completer->completionMode()) << QString::number(completer->caseSensitivity())
          << QString::number(completer->completionColumn())
          << QString::number(completer->model() == box.model())
          << QString::number(completer->widget() == &box) << QString::number(completer->parent() == editor);
    }
    QAbstractItemView *view = box.view();
    QWidget *dropDown = view->parentWidget();
    s << QString::fromLatin1(view->metaObject()->className())
      << QString::fromLatin1(box.itemDelegate()->metaObject()->className())
      << QString::number(view->verticalScrollBarPolicy()) << QString::number(view->hasMouseTracking())
      << QString::number(view->textElideMode()) << dropDown->palette().color(QPalette::Base).name()
      << QString::number(dropDown->contentsMargins().top()) << QString::number(int(dropDown->windowFlags()));
    return s.join(QLatin1Char(' '));
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    // The program's style reads the standard icons it defers when they are
    // first drawn: they look exactly as the base style's.
    void standardIconsLookAsTheBaseStylesWhetherDeferredOrNot()
    {
        auto *programStyle = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(programStyle);
        std::unique_ptr<QStyle> base(QStyleFactory::create(programStyle->baseStyle()->name()));
        QVERIFY(base);
        for (const QStyle::StandardPixmap pixmap :
             {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight, QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_ComputerIcon, QStyle::SP_DialogOkButton}) {
            const QIcon icon = QApplication::style()->standardIcon(pixmap);
            const QIcon expected = base->standardIcon(pixmap);
            QVERIFY(!icon.isNull());
            for (const int size : {16, 48}) {
                QCOMPARE(icon.actualSize(QSize(size, size)), expected.actualSize(QSize(size, size)));
                QCOMPARE(icon.pixmap(size, size).toImage(), expected.pixmap(size, size).toImage());
            }
        }
    }

    // The style's pictures read ahead are the very pixmaps the style's own
    // loading then finds, so its first painting reads no file.
    void stylePixmapsReadAheadAreWhatTheStyleLoads()
    {
        QPixmapCache::clear();
        const std::vector<StylePixmap> read = preloadStylePixmaps();
        QVERIFY(!read.empty());
        for (const StylePixmap &picture : read) {
            QVERIFY(!picture.pixmap.isNull());
            QCOMPARE(QPixmap(picture.path).cacheKey(), picture.pixmap.cacheKey());
        }
    }

    // Tall primitives drawn in bands and scroll bars drawn under a clip are
    // pixel for pixel what the base style draws: every primitive, in two sets
    // of states, at the band edges, on a moved painter and inside a clip the
    // painter already had; the scroll bar's parts in the states its drawing
    // sets clips of its own for.
    void bandedDrawingPaintsWhatTheBaseStylePaints()
    {
        QVERIFY(qobject_cast<BandedStyle *>(QApplication::style()));
        std::unique_ptr<QStyle> whole(QStyleFactory::create(QStringLiteral("Fusion")));
        BandedStyle banded(QStyleFactory::create(QStringLiteral("Fusion")));
        QGroupBox box(QStringLiteral("Fahrzeug"));
        using Draw = std::function<void(const QStyle &, QPainter &, const QRect &)>;
        const auto primitive = [&](int element, QStyle::State state) -> Draw {
            return [&box, element, state](const QStyle &style, QPainter &painter, const QRect &rect) {
                QStyleOptionFrame option;
                option.initFrom(&box);
                option.rect = rect;
                option.state = state;
                option.lineWidth = 1;
                style.drawPrimitive(QStyle::PrimitiveElement(element), &option, &painter, &box);
            };
        };
        const auto scrollBar = [](Qt::Orientation orientation, int position) -> Draw {
            return [orientation, position](const QStyle &style, QPainter &painter, const QRect &rect) {
                QStyleOptionSlider option;
                option.rect = rect;
                option.orientation = orientation;
                option.state = QStyle::State_Enabled | QStyle::State_Sunken;
                if (orientation == Qt::Horizontal)
                    option.state |= QStyle::State_Horizontal;
                option.maximum = 100;
                option.pageStep = 10;
                option.sliderPosition = option.sliderValue = position;
                option.subControls = QStyle::SC_All;
                option.activeSubControls = QStyle::SC_ScrollBarSlider;
                style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
            };
        };
        const auto paint = [](const QRect &rect, const std::function<void(QPainter &)> &draw, QPoint moved,
                              bool clipped) {
            QImage image(rect.right() + 20, rect.bottom() + 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(200, 120, 40));
            QPainter painter(&image);
            painter.translate(moved);
            if (clipped)
                painter.setClipRegion(QRegion(0, 10, 50, rect.height()) + QRegion(70, 30, 30, rect.height()));
            draw(painter);
            return image;
        };
        int compared = 0;
        // A case that draws nothing is left out.
        const auto compare = [&](const QString &what, const QRect &rect, const Draw &draw) {
            for (const QPoint moved : {QPoint(0, 0), QPoint(7, -5)})
                for (const bool clipped : {false, true}) {
                    const QImage expected = paint(
                        rect, [&](QPainter &painter) { draw(*whole, painter, rect); }, moved, clipped);
                    if (expected == paint(
                                        rect, [](QPainter &) {}, moved, clipped))
                        continue;
                    ++compared;
                    const QImage drawn = paint(
                        rect, [&](QPainter &painter) { draw(banded, painter, rect); }, moved, clipped);
                    QVERIFY2(drawn == expected,
                             qPrintable(QStringLiteral("%1, height %2, moved %3, clipped %4")
                                            .arg(what)
                                            .arg(rect.height())
                                            .arg(moved.y())
                                            .arg(clipped)));
                }
        };
        for (int element = 0; element <= QStyle::PE_IndicatorTabTearRight; ++element)
            for (const QStyle::State state :
                 {QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_HasFocus |
                      QStyle::State_KeyboardFocusChange,
                  QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_On |
                      QStyle::State_Selected | QStyle::State_Active})
                for (const int height : {BandedStyle::kBandRows + 1, 97, 230}) {
                    compare(QStringLiteral("primitive %1").arg(element), QRect(4, 6, 120, height),
                            primitive(element, state));
                    if (QTest::currentTestFailed())
                        return;
                }
        QVERIFY2(compared > 100, qPrintable(QString::number(compared)));
        for (const int height : {20, 97, 640})
            compare(QStringLiteral("vertical scroll bar"), QRect(4, 6, 16, height),
                    scrollBar(Qt::Vertical, 60));
        compare(QStringLiteral("horizontal scroll bar"), QRect(4, 6, 230, 16), scrollBar(Qt::Horizontal, 30));
    }

    // A label measuring its line once gives the sizes Qt's label gives, in
    // every setting that enters them, and what Qt's label gives where it
    // measures itself; measured, it follows a change of text, font, frame,
    // alignment or minimum size as a layout sees it.
    void labelHintsAreQtsLabelHints()
    {
        using Setup = std::function<void(QLabel &)>;
        const auto framed = [](QLabel &l) { l.setFrameStyle(QFrame::Panel | QFrame::Sunken); };
        const struct {
            const char *what;
            QString text;
            Setup setup;
        } cases[] = {
            {"plain", QStringLiteral("Kennzeichen:"), [](QLabel &) {}},
            {"umlauts", QStringLiteral("Monatsübersicht Größe"), [](QLabel &) {}},
            {"right", QStringLiteral("12.000 km"), [](QLabel &l) { l.setAlignment(Qt::AlignRight); }},
            {"centred", QStringLiteral("Lesen"), [](QLabel &l) { l.setAlignment(Qt::AlignCenter); }},
            {"top right", QStringLiteral("x"),
             [](QLabel &l) { l.setAlignment(Qt::AlignTop | Qt::AlignRight); }},
            {"bottom", QStringLiteral("unten"), [](QLabel &l) { l.setAlignment(Qt::AlignBottom); }},
            {"framed", QStringLiteral("1 von 10000"), framed},
            {"framed, centred, wide", QStringLiteral("Filter"),
             [&](QLabel &l) {
                 framed(l);
                 l.setAlignment(Qt::AlignCenter);
                 l.setMinimumWidth(120);
             }},
            {"framed, margin", QStringLiteral("Ändern"),
             [&](QLabel &l) {
                 framed(l);
                 l.setMargin(3);
             }},
            {"indent", QStringLiteral("eingerückt"), [](QLabel &l) { l.setIndent(7); }},
            {"indent, top", QStringLiteral("eingerückt"),
             [](QLabel &l) {
                 l.setIndent(7);
                 l.setAlignment(Qt::AlignTop | Qt::AlignLeft);
             }},
            {"contents margins", QStringLiteral("Rand"), [](QLabel &l) { l.setContentsMargins(2, 3, 4, 5); }},
            {"minimum size", QStringLiteral("kurz"), [](QLabel &l) { l.setMinimumSize(200, 40); }},
            {"bold, large", QStringLiteral("Fahrzeug"),
             [](QLabel &l) {
                 QFont f = l.font();
                 f.setBold(true);
                 f.setPointSize(15);
                 l.setFont(f);
             }},
            {"tab", QStringLiteral("a\tb"), [](QLabel &) {}},
            {"right to left", QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), [](QLabel &) {}},
            {"long", QStringLiteral("Bitte geben Sie anschließend das neue Kennzeichen ein!"),
             [](QLabel &) {}},
            // Measured by Qt's label.
            {"wrapping", QStringLiteral("ein langer Satz, der umbricht, wenn er muss"),
             [](QLabel &l) { l.setWordWrap(true); }},
            {"rich", QStringLiteral("<b>fett</b> und mehr"), [](QLabel &) {}},
            {"mnemonic", QStringLiteral("&Ende"), [](QLabel &l) { l.setBuddy(new QLineEdit(&l)); }},
            {"empty", QString(), framed},
            {"selectable", QStringLiteral("markierbar"),
             [](QLabel &l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        };
        const auto hints = [](const QLabel &l) { return std::make_pair(l.sizeHint(), l.minimumSizeHint()); };
        // What a layout takes of them (Qt's label keeps its hints over a change of the minimum size,
        // which the layout adds).
        const auto laidOut = [](QLabel &l) {
            const QWidgetItem item(&l);
            return std::make_pair(item.sizeHint(), item.minimumSize());
        };
        for (const auto &c : cases) {
            QLabel qt(c.text);
            Label own(c.text);
            c.setup(qt);
            c.setup(own);
            QCOMPARE_EQ(hints(own), hints(qt));
            // Measured once, changed: measured again as Qt's label is.
            const std::vector<Setup> changes = {
                [](QLabel &l) { l.setText(l.text() + QStringLiteral(" länger")); },
                [](QLabel &l) {
                    QFont f = l.font();
                    f.setItalic(true);
                    f.setPointSize(f.pointSize() + 3);
                    l.setFont(f);
                },
                [](QLabel &l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); },
                [](QLabel &l) { l.setLineWidth(3); },
                [](QLabel &l) { l.setMinimumWidth(300); },
                [](QLabel &l) { l.setAlignment(Qt::AlignRight | Qt::AlignBottom); },
            };
            for (const Setup &change : changes) {
                change(qt);
                change(own);
                QVERIFY2(laidOut(own) == laidOut(qt),
                         qPrintable(QStringLiteral("%1, change %2: %3x%4 for %5x%6")
                                        .arg(QLatin1String(c.what))
                                        .arg(&change - changes.data())
                                        .arg(laidOut(own).first.width())
                                        .arg(laidOut(own).first.height())
                                        .arg(laidOut(qt).first.width())
                                        .arg(laidOut(qt).first.height())));
            }
        }
    }

    // A group box frame, its middle filled instead of the picture stretched
    // over it, is pixel for pixel what the base style draws: with and without
    // a title, checkable, short and taller than a band of the fill, on a
    // moved painter, inside a clip the painter already had, on a background
    // of many colours and on a translucent one; and whole boxes on a form.
    void groupBoxFramePaintsWhatTheBaseStylePaints()
    {
        std::unique_ptr<QStyle> whole(QStyleFactory::create(QStringLiteral("Fusion")));
        BandedStyle banded(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(BandedStyle::fillsGroupBoxMiddles());
        QGroupBox titled(QStringLiteral("Fahrzeug")), untitled, checkable;
        checkable.setCheckable(true);
        const auto paint = [](const QStyle &style, QGroupBox &box, const QRect &rect, QImage::Format format,
                              QPoint moved, bool clipped) {
            QImage image(rect.right() + 20, rect.bottom() + 20, format);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixelColor(x, y,
                                        QColor((x * 37 + y * 11) % 256, (y * 53) % 256, (x * y) % 256,
                                               format == QImage::Format_RGB32 ? 255 : 90 + y % 160));
            QPainter painter(&image);
            painter.translate(moved);
            if (clipped)
                painter.setClipRegion(QRegion(0, 10, 50, rect.height()) + QRegion(70, 120, 60, 9));
            QStyleOptionFrame option;
            option.initFrom(&box);
            option.rect = rect;
            option.lineWidth = 1;
            style.drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, &box);
            return image;
        };
        for (QGroupBox *box : {&titled, &untitled, &checkable})
            for (const QRect &rect : {QRect(4, 6, 120, 40), QRect(3, 5, 230, 340)})
                for (const QImage::Format format :
                     {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
                    for (const QPoint moved : {QPoint(0, 0), QPoint(7, -5)})
                        for (const bool clipped : {false, true})
                            QVERIFY2(
                                paint(banded, *box, rect, format, moved, clipped) ==
                                    paint(*whole, *box, rect, format, moved, clipped),
                                qPrintable(QStringLiteral("title '%1', checkable %2, height %3, format %4, "
                                                          "moved %5, clipped %6")
                                               .arg(box->title())
                                               .arg(box->isCheckable())
                                               .arg(rect.height())
                                               .arg(int(format))
                                               .arg(moved.y())
                                               .arg(clipped)));
        // Whole boxes with fields in them as a form paints them, at widths and
        // places where the base style's border lands a fraction of a pixel
        // off its picture, over the form's colour and over dark ones, where
        // another way of blending rounds otherwise.
        const auto grabbed = [](QStyle &style, int width, int x, const QColor &under) {
            QWidget form;
            form.setStyle(&style);
            form.resize(width + 2 * x, 330);
            if (under.isValid()) {
                QPalette dark = form.palette();
                dark.setColor(QPalette::Window, under);
                form.setPalette(dark);
                form.setAutoFillBackground(true);
            }
            auto *box = new QGroupBox(QStringLiteral("Fahrzeug"), &form);
            box->setGeometry(x, 3, width, 320);
            auto *felder = new QVBoxLayout(box);
            for (int i = 0; i < 4; ++i)
                felder->addWidget(new QLineEdit(box));
            // A style set on a widget is not its children's.
            for (QWidget *w : form.findChildren<QWidget *>())
                w->setStyle(&style);
            return form.grab().toImage();
        };
        for (const int width : {120, 233, 301, 378})
            for (const int x : {0, 5})
                for (const QColor &under : {QColor(), QColor(22, 22, 22), QColor(68, 68, 68)})
                    QVERIFY2(grabbed(banded, width, x, under) == grabbed(*whole, width, x, under),
                             qPrintable(QStringLiteral("box of width %1 at %2 over %3")
                                            .arg(width)
                                            .arg(x)
                                            .arg(under.name())));
    }

    // A line edit's panel kept as drawn over one colour is, copied, what the
    // base style draws over that colour: in the states and palettes of a
    // form's edits, drawn first and again, moved and clipped. Palettes of the
    // same colours share it; the same size in another palette, colour group or
    // state is not taken for the first, nor
    // the panel over one colour for the panel over another; over a background
    // of several colours or a translucent one it is drawn as it comes.
    void keptLineEditPanelsPaintWhatTheBaseStylePaints()
    {
        std::unique_ptr<QStyle> whole(QStyleFactory::create(QStringLiteral("Fusion")));
        BandedStyle kept(QStyleFactory::create(QStringLiteral("Fusion")));
        QLineEdit edit;
        QPalette plain = edit.palette();
        plain.setColor(QPalette::Disabled, QPalette::Base, QColor(225, 225, 225));
        QPalette yellow = plain;
        yellow.setColor(QPalette::Base, QColor(255, 255, 180));
        // The same colours in their disabled group.
        QPalette grey = plain;
        grey.setCurrentColorGroup(QPalette::Disabled);
        QPalette translucent = plain;
        translucent.setColor(QPalette::Base, QColor(255, 255, 255, 120));
        const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Sunken;
        // An edit's palette of its own with the same colours.
        QPalette same = plain;
        same.setColor(QPalette::Active, QPalette::Base, plain.color(QPalette::Active, QPalette::Base));
        QVERIFY(same.cacheKey() != plain.cacheKey());
        struct Case {
            QSize size;
            QStyle::State state;
            const QPalette *palette;
            int lineWidth;
            bool ownPanel; // not one kept for a case before
        };
        const Case cases[] = {
            {{120, 21}, on, &plain, 2, true},
            {{120, 21}, on | QStyle::State_MouseOver, &plain, 2, true},
            {{120, 21}, on, &yellow, 2, true},
            {{120, 21}, on, &grey, 2, true},
            {{120, 21}, on, &same, 2, false},
            {{120, 21}, on, &plain, 0, true},
            {{120, 21}, on | QStyle::State_HasFocus, &plain, 2, true},
            {{120, 21}, on, &translucent, 2, true},
            {{57, 21}, on | QStyle::State_ReadOnly, &plain, 2, true},
            {{3, 3}, on, &plain, 2, true},
            {{300, BandedStyle::kBandRows}, on, &yellow, 2, true},
        };
        const auto background = [](QImage::Format format, const std::function<QColor(int, int)> &colour) {
            QImage image(340, 50, format);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixelColor(x, y, colour(x, y));
            return image;
        };
        const QColor window = plain.color(QPalette::Window);
        const auto many = [](int x, int y) {
            return QColor((x * 37 + y * 11) % 256, (y * 53) % 256, (x * y) % 256);
        };
        // Whether a panel is kept over that background; the first one gives
        // every case a panel of its own.
        struct Under {
            QImage image;
            bool keeps;
        };
        const Under backgrounds[] = {
            {background(QImage::Format_RGB32, [&](int, int) { return window; }), true},
            {background(QImage::Format_ARGB32_Premultiplied, [&](int, int) { return window; }), true},
            {background(QImage::Format_RGB32, [](int, int) { return QColor(30, 90, 160); }), true},
            {background(QImage::Format_RGB32, [](int, int) { return QColor(Qt::white); }), true},
            {background(QImage::Format_ARGB32_Premultiplied, [](int, int) { return QColor(Qt::black); }),
             true},
            {background(QImage::Format_RGB32, many), false},
            {background(QImage::Format_ARGB32_Premultiplied,
                        [](int, int) { return QColor(30, 90, 160, 200); }),
             false},
        };
        const auto paint = [&](const QStyle &style, const QImage &under, const Case &c, QPoint moved,
                               bool clipped) {
            QImage image = under;
            QPainter painter(&image);
            painter.translate(moved);
            if (clipped)
                painter.setClipRegion(QRegion(0, 0, 40, 50) + QRegion(60, 12, 100, 5));
            QStyleOptionFrame option;
            option.initFrom(&edit);
            option.rect = QRect(QPoint(5, 9), c.size);
            option.state = c.state;
            option.palette = *c.palette;
            option.lineWidth = c.lineWidth;
            style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
            return image;
        };
        for (const Case &c : cases)
            for (const Under &under : backgrounds) {
                const qsizetype keptBefore = kept.keptPanels();
                for (const QPoint moved : {QPoint(0, 0), QPoint(13, -4)})
                    for (const bool clipped : {false, true}) {
                        const QImage expected = paint(*whole, under.image, c, moved, clipped);
                        for (const char *time : {"first", "again"})
                            QVERIFY2(
                                paint(kept, under.image, c, moved, clipped) == expected,
                                qPrintable(QStringLiteral("%1x%2, state %3, base %4, under %5 in %6, "
                                                          "moved %7, clipped %8, drawn %9")
                                               .arg(c.size.width())
                                               .arg(c.size.height())
                                               .arg(uint(c.state), 0, 16)
                                               .arg(c.palette->color(QPalette::Base).name(QColor::HexArgb))
                                               .arg(under.image.pixelColor(0, 0).name(QColor::HexArgb))
                                               .arg(under.image.format())
                                               .arg(moved.x())
                                               .arg(clipped)
                                               .arg(QLatin1String(time))));
                    }
                if (&under == backgrounds)
                    QCOMPARE(kept.keptPanels(), keptBefore + c.ownPanel);
                else if (!under.keeps)
                    QCOMPARE(kept.keptPanels(), keptBefore);
            }
        // What is kept stays within bounds: wide panels of many sizes make
        // room by letting the earlier ones go, and are drawn right all the same.
        const QImage plainUnder = backgrounds[0].image.scaled(2100, 50);
        for (int width = 2000; width < 2012; ++width) {
            const Case wide{{width, 30}, on, &plain, 2, true};
            const QImage expected = paint(*whole, plainUnder, wide, QPoint(0, 0), false);
            for (int time = 0; time < 2; ++time)
                QVERIFY2(paint(kept, plainUnder, wide, QPoint(0, 0), false) == expected,
                         qPrintable(QString::number(width)));
        }
        QVERIFY(kept.keptPanels() < 12);
    }

    // Setting a radio group's item or a check box in code fires the click
    // handler (only on a change); setting a combo box's item or a date
    // picker's date in code does not fire the change handler.
    void eventMappingOfCodeChanges()
    {
        RadioGroup radio;
        radio.setItems({"Alle", "Monat", "Jahr"});
        int radioClicks = 0;
        on(&radio, &RadioGroup::onClick, &radio, [&] { ++radioClicks; });
        radio.setItemIndex(0);
        QCOMPARE(radioClicks, 1);
        radio.setItemIndex(0); // already chosen
        QCOMPARE(radioClicks, 1);
        radio.setItemIndex(2);
        QCOMPARE(radioClicks, 2);
        QCOMPARE(radio.itemIndex(), 2);
        radio.setItemIndex(-1); // no item: nothing fires
        QCOMPARE(radioClicks, 2);
        QCOMPARE(radio.itemIndex(), -1);

        CheckBox check;
        int checkClicks = 0;
        on(&check, &CheckBox::onClick, &check, [&] { ++checkClicks; });
        check.setChecked(true);
        check.setChecked(true);
        check.setChecked(false);
        QCOMPARE(checkClicks, 2);

        ComboBox combo;
        combo.addItems({"Januar", "Februar", "März"});
        int comboChanges = 0;
        on(&combo, &ComboBox::onChange, &combo, [&] { ++comboChanges; });
        combo.setItemIndex(2);
        combo.setText(QStringLiteral("Februar"));
        QCOMPARE(combo.itemIndex(), 1);
        QCOMPARE(comboChanges, 0);

        DatePicker picker;
        int pickerChanges = 0;
        on(&picker, &DatePicker::onChange, &picker, [&] { ++pickerChanges; });
        picker.setValue(base::encodeDate(2024, 2, 29));
        picker.setDate(QDate(2023, 1, 1));
        QCOMPARE(pickerChanges, 0);
        QCOMPARE(picker.text(), QStringLiteral("01.01.2023"));
    }

    void eventMappingOfUserChanges()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *radio = new RadioGroup;
        radio->setItems({"Diesen Fahrer", "Alle Fahrer"});
        auto *combo = new ComboBox;
        combo->addItems({"Januar", "Februar"});
        auto *picker = new DatePicker;
        picker->setValue(base::encodeDate(2024, 5, 10));
        for (QWidget *w :
             {static_cast<QWidget *>(radio), static_cast<QWidget *>(combo), static_cast<QWidget *>(picker)})
            layout->addWidget(w);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        int radioClicks = 0, comboChanges = 0, pickerChanges = 0;
        on(radio, &RadioGroup::onClick, radio, [&] { ++radioClicks; });
        on(combo, &ComboBox::onChange, combo, [&] { ++comboChanges; });
        on(picker, &DatePicker::onChange, picker, [&] { ++pickerChanges; });

        QTest::mouseClick(radio->button(1), Qt::LeftButton);
        QCOMPARE(radioClicks, 1);
        QCOMPARE(radio->itemIndex(), 1);

        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down); // the user picks the next month
        QCOMPARE(combo->itemIndex(), 1);
        QCOMPARE(comboChanges, 1);

        picker->setFocus();
        picker->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(pickerChanges, 1);
        QCOMPARE(picker->value(), base::encodeDate(2024, 5, 11));

        // The calendar is made when it first drops down; each closing is a close-up,
        // a day chosen in it a change.
        QVERIFY(!picker->findChild<QCalendarWidget *>());
        int closeUps = 0;
        on(picker, &DatePicker::onCloseUp, picker, [&] { ++closeUps; });
        for (int round = 1; round <= 2; ++round) {
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
            auto *calendar = picker->findChild<QCalendarWidget *>();
            QVERIFY(calendar);
            QTRY_VERIFY(calendar->window()->isVisible());
            QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 10 + round));
            QCOMPARE(closeUps, round - 1);
            calendar->setSelectedDate(QDate(2024, 5, 11 + round));
            emit calendar->activated(calendar->selectedDate()); // chosen: the popup closes
            QTRY_COMPARE(closeUps, round);
            QCOMPARE(picker->value(), base::encodeDate(2024, 5, 11 + round));
            QCOMPARE(pickerChanges, 1 + round);
        }
    }

    // A date or time typed after a click into the field is taken as typed,
    // wherever the cursor was; text that is no date keeps the value and says so.
    void typedTextIsTakenAsTyped_data()
    {
        QTest::addColumn<bool>("isTime");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("finish"); // the key that ends the typing
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        const int enter = Qt::Key_Return, tab = Qt::Key_Tab, esc = Qt::Key_Escape;
        QTest::newRow("whole date") << false << "10.03.2026" << enter << "10.03.2026"
                                    << "";
        QTest::newRow("short date") << false << "1.3.26" << tab << "01.03.2026"
                                    << "";
        QTest::newRow("day only") << false << "7" << enter << "07.05.2024"
                                  << "";
        QTest::newRow("day and month") << false << "24.12." << enter << "24.12.2024"
                                       << "";
        QTest::newRow("no such day") << false << "31.02.2026" << enter << "10.05.2024"
                                     << "'31.02.2026' ist kein gültiges Datum";
        QTest::newRow("escape drops") << false << "10.03.2026" << esc << "10.05.2024"
                                      << "";
        QTest::newRow("time") << true << "8:30" << enter << "08:30:00"
                              << "";
        QTest::newRow("hour only") << true << "17" << tab << "17:00:00"
                                   << "";
        QTest::newRow("no such time") << true << "25:00" << enter << "12:00:00"
                                      << "'25:00' ist keine gültige Zeit";
    }

    void typedTextIsTakenAsTyped()
    {
        QFETCH(bool, isTime);
        QFETCH(QString, typed);
        QFETCH(int, finish);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        ScriptedMessages boxes;
        if (!message.isEmpty())
            boxes.expectError(message);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *picker = new DatePicker(isTime ? DatePicker::Kind::Time : DatePicker::Kind::Date);
        picker->setValue(isTime ? base::encodeTime(12, 0, 0) : base::encodeDate(2024, 5, 10));
        layout->addWidget(picker);
        layout->addWidget(new QLineEdit); // somewhere for Tab to go
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        int changes = 0;
        on(picker, &DatePicker::onChange, picker, [&] { ++changes; });

        // A click puts the cursor into some section, as a user's click does.
        picker->setFocus();
        QTest::mouseClick(picker->findChild<QLineEdit *>(), Qt::LeftButton, {}, QPoint(12, 5));
        QTest::keyClicks(picker, typed);
        QCOMPARE(picker->findChild<QLineEdit *>()->text(), typed);
        QTest::keyClick(picker, Qt::Key(finish));
        QCOMPARE(picker->text(), shown);
        QVERIFY(boxes.verifyDone());
        QCOMPARE(changes, message.isEmpty() && finish != Qt::Key_Escape ? 1 : 0);
    }

    // The user picks a tab: the veto runs while the old page is active and
    // can keep it; changing the page in code runs no handler.
    void pageChangeVetoAndChangeEvent()
    {
        ScriptedMessages boxes;
        PageControl pages;
        TabSheet *master = pages.addPage(QStringLiteral("TabStammDaten"), QStringLiteral("Stammdaten"));
        TabSheet *tours = pages.addPage(QStringLiteral("TabTouren"), QStringLiteral("Touren"));
        TabSheet *costs = pages.addPage(QStringLiteral("TabKosten"), QStringLiteral(" Var. Kosten"));
        pages.resize(500, 300);
        pages.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages));

        bool refuse = true;
        QStringList log;
        on(&pages, &PageControl::onChanging, &pages, [&](bool &allowChange) {
            log << QStringLiteral("changing:") + pages.activePage()->objectName();
            if (refuse) {
                messages().warning(QStringLiteral("Bitte speichern Sie zunächst das neue Fahrzeug ab"));
                allowChange = false;
            }
        });
        on(&pages, &PageControl::onChange, &pages,
           [&] { log << QStringLiteral("change:") + pages.activePage()->objectName(); });

        boxes.expectWarning(QStringLiteral("Bitte speichern Sie zunächst das neue Fahrzeug ab"));
        QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, tabCentre(pages.tabBar(), 1));
        QCOMPARE(pages.activePage(), master);
        QCOMPARE(pages.tabBar()->currentIndex(), 0);
        QCOMPARE(log, QStringList{"changing:TabStammDaten"});

        refuse = false;
        QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, tabCentre(pages.tabBar(), 1));
        QCOMPARE(pages.activePage(), tours);
        QCOMPARE(log, (QStringList{"changing:TabStammDaten", "changing:TabStammDaten", "change:TabTouren"}));

        log.clear();
        pages.setActivePage(costs);
        QCOMPARE(pages.activePage(), costs);
        QCOMPARE(pages.tabBar()->currentIndex(), 2);
        QVERIFY(log.isEmpty());

        // Ctrl+Tab from a control on the page is the user's change too.
        auto *edit = new QLineEdit(costs);
        edit->show();
        QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages.activePage(), master);
        QCOMPARE(log, (QStringList{"changing:TabKosten", "change:TabStammDaten"}));
        QTest::keyClick(&pages, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages.activePage(), costs);
    }

    // Sized by the active page, the pages ask for that page's room only, and
    // the window grows when a page that needs more becomes active; otherwise
    // the largest page counts, as in Qt.
    void sizedByActivePage()
    {
        for (const bool byActivePage : {false, true}) {
            PageControl pages;
            pages.addPage(QStringLiteral("TabKlein"), QStringLiteral("Klein"));
            TabSheet *large = pages.addPage(QStringLiteral("TabGross"), QStringLiteral("Groß"));
            auto *inhalt = new QVBoxLayout(large);
            auto *block = new QWidget;
            block->setMinimumSize(600, 400);
            inhalt->addWidget(block);
            pages.setSizedByActivePage(byActivePage);
            pages.resize(300, 200);
            pages.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pages));
            QCOMPARE(pages.minimumSizeHint().width() >= 600, !byActivePage);
            QCOMPARE(pages.width() >= 600, !byActivePage);

            pages.setActivePage(large);
            QTRY_VERIFY(pages.width() >= 600 && pages.height() >= 400);
            QVERIFY(pages.minimumSizeHint().width() >= 600);
            QCOMPARE(block->size().expandedTo(QSize(600, 400)), block->size());
        }
    }

    // Tabs added to a hidden page control come out as in a plain tab bar
    // given the same captions and font, also when a caption or the font
    // changes between the adds, and when the bar was shown before (then
    // showing it again need not lay it out anew).
    void tabsAddedWhileHiddenMeasureAsQt()
    {
        enum Between { Nothing, Caption, Font };
        for (const bool shownBefore : {false, true}) {
            for (const Between between : {Nothing, Caption, Font}) {
                QStringList captions{QStringLiteral("Stammdaten"), QStringLiteral("Memo/Dok./Bild"),
                                     QStringLiteral("Touren"), QStringLiteral(" Var. Kosten"),
                                     QStringLiteral("Monatsübersicht")};
                QWidget window;
                auto *layout = new QVBoxLayout(&window);
                PageControl pages;
                layout->addWidget(&pages);
                QTabBar plain;
                layout->addWidget(&plain);
                plain.setExpanding(false);
                plain.setDrawBase(true);
                window.resize(1200, 200);
                if (shownBefore) {
                    window.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&window));
                    window.hide();
                }
                for (qsizetype i = 0; i < captions.size(); ++i) {
                    TabSheet *page = pages.addPage(QStringLiteral("Tab%1").arg(i), captions[i]);
                    if (i == 1 && between == Caption) {
                        captions[1] = QStringLiteral("Memo, Dokumente und Bilder");
                        page->setCaption(captions[1]);
                    }
                    if (i == 2 && between == Font) {
                        QFont larger = window.font();
                        larger.setPointSize(larger.pointSize() + 6);
                        window.setFont(larger);
                    }
                }
                for (const QString &caption : captions)
                    plain.addTab(caption);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                QCOMPARE(pages.tabBar()->font(), plain.font());
                QCOMPARE(pages.tabBar()->sizeHint(), plain.sizeHint());
                for (int i = 0; i < plain.count(); ++i)
                    QCOMPARE(pages.tabBar()->tabRect(i).size(), plain.tabRect(i).size());
            }
        }
    }

    void hiddenTabsAndDisabledPages()
    {
        PageControl pages;
        TabSheet *first = pages.addPage(QStringLiteral("TabA"), QStringLiteral("A"));
        TabSheet *second = pages.addPage(QStringLiteral("TabB"), QStringLiteral("B"));
        TabSheet *third = pages.addPage(QStringLiteral("TabC"), QStringLiteral("C"));
        auto *edit = new QLineEdit(third);
        int events = 0;
        on(&pages, &PageControl::onChange, &pages, [&] { ++events; });

        second->setTabVisible(false);
        QVERIFY(!pages.tabBar()->isTabVisible(1));
        pages.setActivePage(second); // a page without tab is not shown
        QCOMPARE(pages.activePage(), first);

        third->setEnabled(false);
        pages.setActivePage(third); // a disabled page can be shown, its controls are disabled
        QCOMPARE(pages.activePage(), third);
        QVERIFY(!edit->isEnabled());

        third->setTabVisible(false); // hiding the active page's tab shows another page
        QVERIFY(pages.activePage() != third);
        QCOMPARE(pages.activePage(), pages.page(pages.tabBar()->currentIndex()));
        QCOMPARE(events, 0);

        second->setCaption(QStringLiteral("Bneu"));
        second->setTabVisible(true);
        QCOMPARE(pages.tabBar()->tabText(1), QStringLiteral("Bneu"));
    }

    void modalResultsCloseQueryAndCloseBox()
    {
        FormBase form(QStringLiteral("TerminInfoDlg"));
        auto *abort = make<QPushButton>(&form, "BitBtnTerminInfoAbbruch", QStringLiteral("&Abbrechen"));
        auto *ok = make<QPushButton>(&form, "BitBtnOk", QStringLiteral("OK"));
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(abort);
        layout->addWidget(ok);
        form.setButtonResult(abort, mrAbort);
        form.setButtonResult(ok, mrOk);
        QCOMPARE(form.objectName(), QStringLiteral("TerminInfoDlg"));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("BitBtnOk")), ok);

        bool mayClose = true;
        int shows = 0, closes = 0;
        on(&form, &FormBase::formShow, &form, [&] { ++shows; });
        on(&form, &FormBase::formCloseQuery, &form, [&](bool &canClose) { canClose = mayClose; });
        on(&form, &FormBase::formClose, &form, [&](CloseAction &) { ++closes; });

        QTimer::singleShot(0, abort, [abort] { abort->click(); });
        QCOMPARE(form.showModal(), int(mrAbort));

        QTimer::singleShot(0, &form, [&form] { form.close(); }); // the close box
        QCOMPARE(form.showModal(), int(mrCancel));

        // A refused close query keeps the form open and forgets the result.
        QTimer::singleShot(0, ok, [&] {
            mayClose = false;
            ok->click();
            QVERIFY(form.isVisible());
            QCOMPARE(form.modalResult(), int(mrNone));
            mayClose = true;
            ok->click();
        });
        QCOMPARE(form.showModal(), int(mrOk));
        QCOMPARE(shows, 3);
        QCOMPARE(closes, 3);
    }

    void closeActionNoneKeepsAModelessFormOpen()
    {
        FormBase form(QStringLiteral("HilfeFormular"));
        CloseAction wanted = CloseAction::None;
        on(&form, &FormBase::formClose, &form, [&](CloseAction &action) { action = wanted; });
        form.show();
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        wanted = CloseAction::Hide;
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
    }

    void activationEventsAndFormsMadeOnFirstUse()
    {
        FormBase first(QStringLiteral("HauptFormular"));
        FormBase second(QStringLiteral("FahrerStammdatenFormular"));
        QStringList log;
        for (FormBase *form : {&first, &second}) {
            on(form, &FormBase::formActivate, form, [&log, form] { log << "an:" + form->objectName(); });
            on(form, &FormBase::formDeactivate, form, [&log, form] { log << "aus:" + form->objectName(); });
        }
        first.show();
        first.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&first));
        second.show();
        second.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        QCOMPARE(log, (QStringList{"an:HauptFormular", "aus:HauptFormular", "an:FahrerStammdatenFormular"}));
        first.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&first));
        QCOMPARE(log.mid(3), (QStringList{"aus:FahrerStammdatenFormular", "an:HauptFormular"}));

        // A message box of the form is no other form: showing it does not
        // deactivate the form, and the form taking the activation back after
        // it is no new activation (a window manager gives it back).
        bool boxAktiv = false;
        QTimer::singleShot(0, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                boxAktiv = QTest::qWaitForWindowActive(box);
                box->close();
            }
        });
        QMessageBox::information(&first, QStringLiteral("Hinweis"), QStringLiteral("Gespeichert"));
        QVERIFY(boxAktiv);
        first.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&first));
        QCOMPARE(log.size(), 5);

        FormOnFirstUse<FormBase> later;
        QVERIFY(!later.created());
        FormBase &made = later.get(QStringLiteral("DispoFFFormular"));
        QVERIFY(later.created());
        QCOMPARE(&later.get(QStringLiteral("anders")), &made); // made once
        QCOMPARE(made.objectName(), QStringLiteral("DispoFFFormular"));
    }

    // A box becomes editable without making its drop-down, which it makes
    // when first asked for: the box and its drop-down come out as the ones
    // QComboBox makes as it becomes editable, before and after the first
    // opening, with the list of its own or with a table put in.
    void anEditableBoxIsTheSameWithItsDropDownMadeLater()
    {
        for (const bool table : {false, true}) {
            QWidget form;
            auto *layout = new QVBoxLayout(&form);
            auto *ours = new ComboBox(&form);
            auto *qts = new QComboBox(&form);
            for (QComboBox *box : {static_cast<QComboBox *>(ours), qts}) {
                box->addItems(
                    {QStringLiteral("Kombi"), QStringLiteral("Transporter"), QStringLiteral("Bus")});
                layout->addWidget(box);
            }
            QPalette yellow = form.palette();
            yellow.setColor(QPalette::Base, Qt::yellow);
            ours->setEditable(true);
            qts->setEditable(true);
            QVERIFY(ours->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
            ours->setPalette(yellow);
            qts->setPalette(yellow);
            if (table) {
                ours->setView(new QTableView);
                qts->setView(new QTableView);
            }
            QCOMPARE(editableBoxState(*ours, false), editableBoxState(*qts, false));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            for (QComboBox *box : {static_cast<QComboBox *>(ours), qts}) {
                box->showPopup();
                box->hidePopup();
            }
            QCOMPARE(editableBoxState(*ours, false), editableBoxState(*qts, false));
            for (QComboBox *box : {static_cast<QComboBox *>(ours), qts}) {
                box->setFocus(); // the completer works in the box the user is in
                QTRY_VERIFY(box->hasFocus());
                box->setEditText(QString());
                QTest::keyClicks(box, QStringLiteral("Tr"));
                QCOMPARE(box->currentText(), QStringLiteral("Transporter")); // completes inline
            }
            QCOMPARE(editableBoxState(*ours), editableBoxState(*qts));
        }
    }

    // Keys typed into a box or straight into its editor before the box ever
    // had the focus find the completer Qt's box has.
    void typingIntoAnEditorNeverFocusedCompletes()
    {
        for (const bool intoEditor : {false, true}) {
            ComboBox ours;
            QComboBox qts;
            for (QComboBox *box : {static_cast<QComboBox *>(&ours), &qts})
                box->addItems({QStringLiteral("Kombi"), QStringLiteral("Transporter")});
            ours.setEditable(true);
            qts.setEditable(true);
            QCOMPARE(editableBoxState(ours), QStringLiteral("no completer"));
            for (QComboBox *box : {static_cast<QComboBox *>(&ours), &qts}) {
                box->setEditText(QString());
                QTest::keyClicks(intoEditor ? static_cast<QWidget *>(box->lineEdit()) : box,
                                 QStringLiteral("tr"));
            }
            QCOMPARE(ours.currentText(), qts.currentText());
            QCOMPARE(editableBoxState(ours), editableBoxState(qts));
        }
        // A box no longer editable has lost its editor; coming to it again is harmless.
        ComboBox box;
        box.addItems({QStringLiteral("Kombi"), QStringLiteral("Transporter")});
        box.setEditable(true);
        box.setEditable(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(box.currentText(), QStringLiteral("Transporter"));
        box.setEditable(true);
        QVERIFY(box.lineEdit());
    }

    void popupMenuKnowsTheControlItWasOpenedOn()
    {
        QWidget form;
        auto *edit = new QLineEdit(&form);
        PopupMenu menu(&form);
        QAction *roll = menu.addItem("NchstenTermin1", QStringLiteral("Termin fortschreiben"));
        menu.addItem("Abbrechen1", QStringLiteral("Abbrechen"));
        menu.attachTo(edit);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWidget *component = nullptr;
        on(roll, &QAction::triggered, &menu, [&] { component = menu.popupComponent(); });
        emit edit->customContextMenuRequested(QPoint(2, 2));
        QVERIFY(menu.isVisible());
        roll->trigger();
        menu.close();
        QCOMPARE(component, edit);
        QCOMPARE(roll->objectName(), QStringLiteral("NchstenTermin1"));
    }
};

UI_TEST_MAIN(ControlsTest)
#include "controls_test.moc"
