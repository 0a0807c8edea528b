/*
 * Shows a preview's pages one at a time in a modal dialog. Each refresh renders the current page
 * to an image at the zoom and puts it in a graphics scene with a shadow. Every button goes through
 * clicked(), where the job's notifier may take over a click before the built-in handling.
 * updateButtons() asks the same notifier for each button's state after every refresh. While a run
 * still writes the pages, setRunning, pagesGrew and setRunProgress keep the label, buttons and bar
 * current. finishRun then swaps in the finished pages and emits runFinished.
 */
#include "reportengine/windows/PreviewWindow.h"

#include <QFileDialog>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "reportengine/api/EngineTypes.h"
#include "reportengine/paint/PagePainter.h"
#include "ui/OutputFolder.h"
#include "ui/PrintModule.h"

namespace tb {

namespace {
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;
// Zoom limits are in percent. Pages are drawn as on a 96 dpi screen, so at 100 % one point is
// 96/72 pixels.
constexpr double kScreenDpi = 96;
} // namespace

bool PreviewWindow::load(const QString &file, PageModel &model)
{
    return PageModel::readFile(file, model);
}

// This delegates with the whole model wrapped in ModelPages, so both constructors share one setup.
PreviewWindow::PreviewWindow(QWidget *parent, PageModel model, const PreviewGeometry &geometry,
                             PreviewNotifier notify)
    : PreviewWindow(parent, std::make_unique<ModelPages>(std::move(model)), geometry, std::move(notify))
{
}

PreviewWindow::PreviewWindow(QWidget *parent, std::unique_ptr<PreviewPages> pages,
                             const PreviewGeometry &geometry, PreviewNotifier notify)
    : QDialog(parent), pages_(std::move(pages)), notify_(std::move(notify))
{
    setObjectName(QStringLiteral("TbPreviewWindow"));
    setWindowTitle(QStringLiteral("Vorschau"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    // Paging and zoom in the tool bar; the run's progress and what is done with the pages in a row
    // below them, so that printing, saving and closing stay in sight however long the page count grows.
    auto *bar = new QToolBar(this);
    layout->setMenuBar(bar);
    // addButton appends to buttons_, so its last entry is the button just made.
    auto add = [&](int id, const char *text, const char *name, void (PreviewWindow::*slot)()) {
        addButton(id, QString::fromUtf8(text), QString::fromLatin1(name), slot);
        bar->addWidget(buttons_.back().second);
    };
    // The paging and zoom buttons pass no slot, because clicked() handles their ids itself.
    add(viewer::FirstPage, "|◀", "ErsteSeite", nullptr);
    add(viewer::PreviousPage, "◀", "VorigeSeite", nullptr);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("SeitenAnzeige"));
    bar->addWidget(pageLabel_);
    add(viewer::NextPage, "▶", "NaechsteSeite", nullptr);
    add(viewer::LastPage, "▶|", "LetzteSeite", nullptr);
    bar->addSeparator();
    add(viewer::ZoomIn, "Vergrößern", "Vergroessern", nullptr);
    add(viewer::ZoomOut, "Verkleinern", "Verkleinern", nullptr);
    // Page width and whole page fall to the default branch of clicked(), which calls their slot.
    add(viewer::PageWidth, "Seitenbreite", "Seitenbreite", &PreviewWindow::fitWidth);
    add(viewer::WholePage, "Ganze Seite", "GanzeSeite", &PreviewWindow::fitPage);

    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setObjectName(QStringLiteral("Seitenansicht"));
    view_->setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    view_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(view_, 1);

    auto *actions = new QHBoxLayout;
    runProgress_ = new QProgressBar(this);
    runProgress_->setObjectName(QStringLiteral("Aufbereitung"));
    runProgress_->setRange(0, 100);
    runProgress_->setFormat(QStringLiteral("Seiten werden aufbereitet: %p %"));
    runProgress_->setMinimumWidth(260);
    // The bar stays hidden until setRunning(true).
    runProgress_->setVisible(false);
    actions->addWidget(runProgress_);
    actions->addStretch(1);
    const auto addAction = [&](int id, const char *text, const char *name, void (PreviewWindow::*slot)()) {
        addButton(id, QString::fromUtf8(text), QString::fromLatin1(name), slot);
        actions->addWidget(buttons_.back().second);
    };
    addAction(viewer::Print, "Drucken…", "Drucken", &PreviewWindow::printPages);
    addAction(viewer::SavePdf, "Als PDF speichern…", "AlsPdfSpeichern", &PreviewWindow::saveAsPdf);
    addAction(viewer::Close, "Schließen", "Schliessen", &PreviewWindow::accept);
    layout->addLayout(actions);

    // Sizes of zero or less fall back to 900 × 700. The position is only applied when both
    // coordinates are at least 0.
    resize(geometry.width > 0 ? geometry.width : 900, geometry.height > 0 ? geometry.height : 700);
    if (geometry.left >= 0 && geometry.top >= 0)
        move(geometry.left, geometry.top);
    // A zoom of zero or less means 100 %, and other values are clamped: 500 gives 400, and 5 gives
    // 10.
    zoom_ = geometry.zoomPercent > 0 ? std::clamp(geometry.zoomPercent, kMinZoom, kMaxZoom) : 100;
    // This draws the first page, label and buttons before the window is shown.
    refresh();
}

void PreviewWindow::addButton(int id, const QString &text, const QString &objectName,
                              void (PreviewWindow::*slot)())
{
    auto *button = new QToolButton(this);
    button->setText(text);
    button->setObjectName(objectName);
    buttons_.emplace_back(id, button);
    // id and slot are captured, so every button ends in clicked().
    connect(button, &QToolButton::clicked, this, [this, id, slot] { clicked(id, slot); });
}

void PreviewWindow::clicked(int id, void (PreviewWindow::*slot)())
{
    // The job's callback may take over a button (message 38, result 1 = done).
    if (notify_ && notify_(msg::ViewerButtonClicked, id) == 1)
        return;
    switch (id) {
    case viewer::FirstPage:
        showPage(0);
        return;
    case viewer::PreviousPage:
        showPage(current_ - 1);
        return;
    case viewer::NextPage:
        showPage(current_ + 1);
        return;
    case viewer::LastPage:
        // During a run the last page is not known yet, so this does nothing even when the notifier
        // has enabled the button.
        if (!running_)
            showPage(pageCount() - 1);
        return;
    case viewer::ZoomIn:
        // Integer steps: 100 goes to 125 and then 156, and zooming out turns 156 into 124. setZoom
        // keeps the result within 10 to 400.
        setZoom(zoom_ * 5 / 4);
        return;
    case viewer::ZoomOut:
        setZoom(zoom_ * 4 / 5);
        return;
    // Buttons with a slot run it: page width, whole page, print, save and close. Ids without a
    // slot do nothing.
    default:
        if (slot)
            (this->*slot)();
    }
}

void PreviewWindow::showPage(int index)
{
    // With no pages, current_ is left as it is and nothing is redrawn.
    if (pageCount() == 0)
        return;
    // Requests past either end stop there, so Previous on the first page stays at 0.
    current_ = std::clamp(index, 0, pageCount() - 1);
    refresh();
}

void PreviewWindow::setZoom(int percent)
{
    zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
    refresh();
}

void PreviewWindow::fitWidth()
{
    const Page *page = pages_->page(current_);
    if (!page)
        return;
    // This is the page width in screen pixels at 100 %. A 595 pt page is 595 × 96 / 72 ≈ 793 px,
    // so an 817 px viewport less 24 gives 100 %.
    const double pageWidthPx = page->sizePt.width() * kScreenDpi / 72.0;
    const int available = view_->viewport()->width() - 24;
    setZoom(int(100.0 * available / pageWidthPx));
}

void PreviewWindow::fitPage()
{
    const Page *page = pages_->page(current_);
    if (!page)
        return;
    const QSizeF size = page->sizePt * (kScreenDpi / 72.0);
    const double zx = (view_->viewport()->width() - 24) / size.width();
    const double zy = (view_->viewport()->height() - 24) / size.height();
    // The smaller ratio makes the page fit both across and down.
    setZoom(int(100.0 * std::min(zx, zy)));
}

void PreviewWindow::refresh()
{
    // The scene is cleared first, so only the current page remains. A page that cannot be read
    // leaves it empty, and the label says so.
    scene_->clear();
    const Page *page = pages_->page(current_);
    if (page) {
        const QImage image = PagePainter::render(*page, kScreenDpi * zoom_ / 100.0);
        // The shadow sits 4 px down and right and is kept behind the pixmap by its negative z
        // value.
        auto *shadow =
            scene_->addRect(QRectF(4, 4, image.width(), image.height()), Qt::NoPen, QColor(0x50, 0x50, 0x50));
        shadow->setZValue(-1);
        scene_->addPixmap(QPixmap::fromImage(image));
        // The margin is 12 px at left and top. The width adds 12 + 4 for the shadow + 12 = 28.
        scene_->setSceneRect(QRectF(-12, -12, image.width() + 28, image.height() + 28));
    }
    updateLabel();
    updateButtons();
}

void PreviewWindow::updateLabel()
{
    if (pageCount() == 0) {
        pageLabel_->setText(running_ ? QStringLiteral("Seiten folgen") : QStringLiteral("Keine Seiten"));
        return;
    }
    QString text = QStringLiteral("Seite %1 von %2").arg(current_ + 1).arg(pageCount());
    // pages_ gives null for a page it cannot read, while the count still shows.
    if (!pages_->page(current_))
        text += QStringLiteral(" kann nicht gelesen werden");
    if (running_)
        text += QStringLiteral(" (weitere folgen)");
    pageLabel_->setText(text);
}

void PreviewWindow::setRunProgress(int percent)
{
    runProgress_->setValue(std::clamp(percent, 0, 100));
}

void PreviewWindow::setRunning(bool running)
{
    running_ = running;
    // A bar that has had no value yet shows no text at all: it starts at 0 %.
    if (running && runProgress_->value() < runProgress_->minimum())
        runProgress_->setValue(0);
    runProgress_->setVisible(running);
    updateLabel();
    updateButtons();
}

void PreviewWindow::pagesGrew()
{
    updateLabel();
    updateButtons();
}

void PreviewWindow::finishRun(std::unique_ptr<PreviewPages> pages)
{
    // Only a window that was running emits runFinished, so a second call stays silent.
    const bool wasRunning = running_;
    running_ = false;
    runProgress_->setVisible(false);
    // Without new pages, the ones read during the run stay.
    if (pages)
        pages_ = std::move(pages);
    // The finished count can differ from the one read during the run. The clamp keeps current_
    // valid, and it is 0 when there are no pages.
    current_ = std::clamp(current_, 0, std::max(0, pageCount() - 1));
    refresh();
    if (wasRunning)
        emit runFinished();
}

void PreviewWindow::updateButtons()
{
    for (auto &[id, button] : buttons_) {
        bool enabled = true;
        if (id == viewer::FirstPage || id == viewer::PreviousPage)
            enabled = current_ > 0;
        else if (id == viewer::NextPage)
            enabled = current_ + 1 < pageCount();
        else if (id == viewer::LastPage)
            enabled = current_ + 1 < pageCount() && !running_;
        else if (id == viewer::Print || id == viewer::SavePdf)
            enabled = !running_;
        // Message 34: the job may change a button's state (high word id, low word state).
        if (notify_) {
            // For example, id 3 enabled is sent as (3 << 16) | 1 = 196609. An answer of -1
            // disables, 1 enables, and anything else keeps the state computed above.
            const intptr_t answer = notify_(msg::ViewerButtonState, (intptr_t(id) << 16) | (enabled ? 1 : 0));
            if (answer == -1)
                enabled = false;
            else if (answer == 1)
                enabled = true;
        }
        button->setEnabled(enabled);
    }
}

void PreviewWindow::printPages()
{
    // This is checked here too, because the notifier can enable the button while the run goes on.
    if (pageCount() == 0 || running_)
        return;
    const std::unique_ptr<ui::PrintDevice> printer = ui::printerOrTell();
    if (!printer)
        return;
    // With full page, coordinates start at the paper's corner, not at the printable area's.
    printer->setFullPage(true);
    if (!ui::choosePrinter(*printer, this))
        return;
    // The painter asks pages_ for each page by index, and the copy count comes from the chosen
    // printer.
    PagePainter::paintPages(
        printer->device(), pageCount(), [this](int index) { return pages_->page(index); },
        printer->copyCount());
}

void PreviewWindow::saveAsPdf()
{
    if (running_)
        return;
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Als PDF speichern"), ui::outputFolder(), QStringLiteral("PDF-Dateien (*.pdf)"));
    ui::rememberOutputFolder(file);
    const Page *first = pages_->page(0);
    // A cancelled dialog or an unreadable first page writes nothing.
    if (file.isEmpty() || !first)
        return;
    // Titled after the first page, as the run's own PDF is.
    const QString title = PagePainter::documentTitle(first, pages_->projectFile());
    const QString author = PagePainter::documentAuthor(first);
    PagePainter::writePdf(
        file, pageCount(), [this](int index) { return pages_->page(index); }, title, author);
}

} // namespace tb
