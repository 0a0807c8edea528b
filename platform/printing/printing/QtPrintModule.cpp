/*
 * Implements the print module with Qt. QtPrintModule hands out QtPrintDevice objects, each
 * wrapping a high-resolution QPrinter for the default printer or a named one, and QtSvgPicture
 * objects wrapping a QSvgRenderer. karvenfp_druck_v1 exposes one module instance for the whole
 * process.
 */
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgRenderer>

#include "printing/PrintModuleEntry.h"

namespace {

class QtPrintDevice : public ui::PrintDevice {
public:
    QtPrintDevice() : printer_(QPrinter::HighResolution) {}
    explicit QtPrintDevice(const QPrinterInfo &info) : printer_(info, QPrinter::HighResolution) {}

    QPagedPaintDevice &device() override { return printer_; }
    bool isValid() const override { return printer_.isValid(); }
    void setDocName(const QString &name) override { printer_.setDocName(name); }
    void setFullPage(bool fullPage) override { printer_.setFullPage(fullPage); }
    // The format is set to PDF before the file name is given.
    void setPdfFile(const QString &file) override
    {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(file);
    }
    QString outputFileName() const override { return printer_.outputFileName(); }
    int copyCount() const override { return printer_.copyCount(); }
    void abort() override { printer_.abort(); }
    // The dialog edits this device's printer in place; the call returns true only when the user
    // accepts.
    bool choose(QWidget *parent) override
    {
        QPrintDialog dialog(&printer_, parent);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QPrinter printer_;
};

class QtSvgPicture : public ui::SvgPicture {
public:
    explicit QtSvgPicture(const QByteArray &bytes) : renderer_(bytes) {}
    bool isValid() const { return renderer_.isValid(); }

    QSize defaultSize() const override { return renderer_.defaultSize(); }
    void render(QPainter &painter, const QRectF &bounds) override { renderer_.render(&painter, bounds); }
    // The aspect-ratio mode stays set on the renderer, so later render calls also keep the aspect
    // ratio. Without bounds, the picture fills the painter's whole viewport.
    void renderFitted(QPainter &painter) override
    {
        renderer_.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer_.render(&painter);
    }

private:
    QSvgRenderer renderer_;
};

class QtPrintModule : public ui::PrintModule {
public:
    std::unique_ptr<ui::PrintDevice> printer() const override { return std::make_unique<QtPrintDevice>(); }
    // An unknown printer name gives nullptr rather than falling back to the default printer.
    std::unique_ptr<ui::PrintDevice> printer(const QString &name) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        return std::make_unique<QtPrintDevice>(info);
    }
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    // SVG bytes the renderer cannot parse give nullptr, so a caller only ever gets a picture that
    // can draw.
    std::unique_ptr<ui::SvgPicture> svgPicture(const QByteArray &bytes) const override
    {
        auto picture = std::make_unique<QtSvgPicture>(bytes);
        if (!picture->isValid())
            return nullptr;
        return picture;
    }
};

} // namespace

// The function-local static is built once, on the first call, and every call returns the same
// pointer.
const ui::PrintModule *karvenfp_druck_v1()
{
    static const QtPrintModule module;
    return &module;
}
