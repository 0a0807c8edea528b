#include "ui/Printer.h"

#include <QApplication>
#include <QFileInfo>

#include "ui/PrintModule.h"

namespace ui {

bool SystemPrinter::print(const QString &jobName, const Job &job, bool askUser)
{
    const std::unique_ptr<PrintDevice> device = printerOrTell();
    if (!device)
        return false;
    // A job named by its file (a letter) is named by the file's name alone: the
    // dialog's proposal for printing to a file is built from it.
    device->setDocName(QFileInfo(jobName).fileName());
    if (askUser && !choosePrinter(*device, QApplication::activeWindow()))
        return false;
    job(device->device());
    return true;
}

template <> std::unique_ptr<Printer> makeProductionService<Printer>()
{
    return std::make_unique<SystemPrinter>();
}

} // namespace ui
