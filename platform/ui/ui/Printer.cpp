#include "ui/Printer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/Messages.h"
#include "ui/OutputFolder.h"
#include "ui/PrintModule.h"

namespace ui {

bool SystemPrinter::print(const QString &jobName, const Job &job, bool askUser)
{
    const PrintModule *module = printModule();
    if (!module) {
        messages().error(printModuleMissing());
        return false;
    }
    const std::unique_ptr<PrintDevice> device = module->printer();
    // A job named by its file (a letter) is named by the file's name alone: the
    // dialog's proposal for printing to a file is built from it.
    device->setDocName(QFileInfo(jobName).fileName());
    if (askUser) {
        // The dialog proposes its PDF file in the working directory, which is
        // the program's; the user's output folder is where such a file belongs.
        const QString arbeitsverzeichnis = QDir::currentPath();
        QDir::setCurrent(outputFolder());
        const bool accepted = device->choose(QApplication::activeWindow());
        QDir::setCurrent(arbeitsverzeichnis);
        if (!accepted)
            return false;
        rememberOutputFolder(device->outputFileName());
    }
    job(device->device());
    return true;
}

template <> std::unique_ptr<Printer> makeProductionService<Printer>()
{
    return std::make_unique<SystemPrinter>();
}

} // namespace ui
