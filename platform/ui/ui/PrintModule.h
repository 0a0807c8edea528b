#pragma once

#include <memory>

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QWidget;

namespace ui {

// Printing and SVG pictures live in a module of their own
// (libkarvenfp_druck.so beside the program), loaded the first time a page is
// printed, a printer listed or an SVG picture read: the print and SVG
// libraries are not loaded at every start. The module keeps none of the
// program's state; what the program remembers around a print (the output
// folder) stays on its side.

// A printer, at high resolution: a paged device with what a print asks of it
// besides painting.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual QPagedPaintDevice &device() = 0;
    virtual bool isValid() const = 0;
    virtual void setDocName(const QString &name) = 0;
    virtual void setFullPage(bool fullPage) = 0;
    // A PDF file written instead of the printer's pages.
    virtual void setPdfFile(const QString &file) = 0;
    virtual QString outputFileName() const = 0;
    virtual int copyCount() const = 0;
    virtual void abort() = 0;
    // The print dialog over `parent`; false when it was cancelled.
    virtual bool choose(QWidget *parent) = 0;
};

// An SVG picture that could be read.
class SvgPicture {
public:
    virtual ~SvgPicture() = default;
    virtual QSize defaultSize() const = 0;
    virtual void render(QPainter &painter, const QRectF &bounds) = 0;
    // Over the painter's whole device, the picture's aspect ratio kept.
    virtual void renderFitted(QPainter &painter) = 0;
};

class PrintModule {
public:
    virtual ~PrintModule() = default;
    // The system's default printer.
    virtual std::unique_ptr<PrintDevice> printer() const = 0;
    // The installed printer of that name; null when there is none.
    virtual std::unique_ptr<PrintDevice> printer(const QString &name) const = 0;
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0;
    // Null when the bytes are no SVG picture that can be read.
    virtual std::unique_ptr<SvgPicture> svgPicture(const QByteArray &bytes) const = 0;
};

// The module's one entry point. Its name carries the version of the
// interfaces above: a module built against other ones is not found.
using PrintModuleEntry = const PrintModule *(*)();
inline constexpr const char *kPrintModuleEntry = "karvenfp_druck_v1";
inline constexpr const char *kPrintModuleFile = "libkarvenfp_druck.so";

// Printing and SVG, the module loaded on the first call (beside the
// program's executable); null when it is missing or cannot be loaded.
const PrintModule *printModule();
// Why printing is missing, in German, for where a print was asked for.
QString printModuleMissing();
// A printer of the module at high resolution; null, after the user was told
// why in German, when the module is missing.
std::unique_ptr<PrintDevice> printerOrTell();
// The print dialog over `parent`, proposing its file in the user's output
// folder (not the program's working directory), the folder chosen
// remembered; false when it was cancelled.
bool choosePrinter(PrintDevice &printer, QWidget *parent);
// The module's code linked into the binary itself (the tests).
void usePrintModule(PrintModuleEntry entry);
// Where the module is looked for (tests; empty: beside the executable).
void setPrintModulePath(const QString &file);

} // namespace ui
