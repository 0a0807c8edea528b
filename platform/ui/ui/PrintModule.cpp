/*
 * Wraps one base::ProgramModule, built on first use from the module's file, entry name and German
 * message for when it is missing. Its load is given start, which calls the resolved entry, and the
 * result is taken as a PrintModule.
 */
#include "ui/PrintModule.h"

#include <QDir>

#include "base/ProgramModule.h"
#include "ui/Messages.h"
#include "ui/OutputFolder.h"

namespace ui {

namespace {

base::ProgramModule &module()
{
    static base::ProgramModule m(kPrintModuleFile, kPrintModuleEntry,
                                 "Die Druckfunktion ist nicht verfügbar: %1 konnte nicht geladen werden.");
    return m;
}

// Called by load with the resolved entry, cast back to the PrintModuleEntry signature.
const void *start(QFunctionPointer entry)
{
    return reinterpret_cast<PrintModuleEntry>(entry)();
}

} // namespace

const PrintModule *printModule()
{
    return static_cast<const PrintModule *>(module().load(&start));
}

QString printModuleMissing()
{
    return module().missing();
}

std::unique_ptr<PrintDevice> printerOrTell()
{
    if (const PrintModule *module = printModule())
        return module->printer();
    messages().error(printModuleMissing());
    return nullptr;
}

bool choosePrinter(PrintDevice &printer, QWidget *parent)
{
    // The current directory points at the output folder only while the dialog is open, and is
    // restored afterwards. A cancelled dialog remembers nothing.
    const QString workingDirectory = QDir::currentPath();
    QDir::setCurrent(outputFolder());
    const bool accepted = printer.choose(parent);
    QDir::setCurrent(workingDirectory);
    if (accepted)
        rememberOutputFolder(printer.outputFileName());
    return accepted;
}

void usePrintModule(PrintModuleEntry entry)
{
    module().useLinked(reinterpret_cast<QFunctionPointer>(entry));
}

void setPrintModulePath(const QString &file)
{
    module().setPath(file);
}

} // namespace ui
