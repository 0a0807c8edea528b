#include "ui/PrintModule.h"

#include "base/ProgramModule.h"

namespace ui {

namespace {

base::ProgramModule &module()
{
    static base::ProgramModule m(kPrintModuleFile, kPrintModuleEntry,
                                 "Die Druckfunktion ist nicht verfügbar: %1 konnte nicht geladen werden.");
    return m;
}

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

void usePrintModule(PrintModuleEntry entry)
{
    module().useLinked(reinterpret_cast<QFunctionPointer>(entry));
}

void setPrintModulePath(const QString &file)
{
    module().setPath(file);
}

} // namespace ui
