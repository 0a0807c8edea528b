/*
 * Runs a report project file through the engine the way the print loops do. namenDesProjekts loads
 * a project and collects the names used by its expressions. drucken loads the same file, defines
 * each of those names through `werte`, and starts a preview or PDF export. For a list project it
 * then feeds `rows` sets of fields and ends the job. Success means the PDF exists, or the preview
 * file could be read into `model`.
 */
#include "projekt_lauf.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "reportengine/engine/Engine.h"
#include "reportengine/expression/Expression.h"
#include "reportengine/model/Project.h"
#include "reportengine/model/ProjectStore.h"
#include "reportengine/windows/ScriptedEngineUi.h"

namespace projektlauf {

// Expressions that fail to parse are skipped without a failure. removeDuplicates keeps the first
// occurrence of each name in its place.
QStringList namenDesProjekts(const QString &file)
{
    tb::Project project;
    QString error;
    if (!tb::JsonProjectStore().load(file, project, &error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    QStringList names;
    for (const QString &source : project.expressions())
        if (const auto expression = tb::Expression::parse(source))
            names += expression->names();
    names.removeDuplicates();
    return names;
}

// The project is loaded here to learn its kind, and loaded again inside namenDesProjekts to
// collect the names.
bool drucken(const QString &file, const Werte &werte, const QString &tempDir, tb::PageModel &model, int rows,
             const QString &pdf)
{
    tb::Project project;
    QString error;
    if (!tb::JsonProjectStore().load(file, project, &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    const QStringList names = namenDesProjekts(file);
    tb::Engine engine(std::make_unique<tb::ScriptedEngineUi>());
    engine.setNow(45293); // 02.01.2024
    const int job = engine.TbJobOpen(-1);
    engine.TbSetOption(job, tb::opt::TranslateNames, 1);
    engine.TbSetOption(job, tb::opt::MultipleTableLines, 1); // as the program's components set it
    // Every name is defined as a variable with its row-0 value. For lists, the same names are
    // defined again as fields for each row.
    for (const QString &n : names)
        engine.TbDefineVariableA(job, n, werte(n, 0));
    engine.TbDefineVariableA(job, QStringLiteral("AktMandantName1"),
                             werte(QStringLiteral("AktMandantName1"), 0));
    const bool list = project.kind == tb::ProjectKind::List;
    const int start =
        engine.TbPrintWithBoxStartA(job, list ? tb::TB_OBJECT_LIST : tb::TB_OBJECT_CARD, file,
                                    pdf.isEmpty() ? tb::TB_PRINT_PREVIEW : tb::TB_PRINT_EXPORT,
                                    tb::TB_BOX_PROGRESS, nullptr, QStringLiteral("Drucke in Vorschau..."));
    engine.TbPreviewSetTempPathA(job, tempDir);
    // The PDF target path is split into directory and file name for the export parameters. Quiet
    // export is switched on.
    if (!pdf.isEmpty()) {
        const QString target = QStringLiteral("PDF");
        engine.TbPrintSetOptionStringA(job, tb::TB_PRNOPTSTR_EXPORT_TARGET, target);
        engine.TbXSetParameterA(job, 1, target, QStringLiteral("Export.Path"), QFileInfo(pdf).path());
        engine.TbXSetParameterA(job, 1, target, QStringLiteral("Export.File"), QFileInfo(pdf).fileName());
        engine.TbXSetParameterA(job, 1, target, QStringLiteral("Export.Quiet"), QStringLiteral("1"));
    }
    // The start result is checked only after the temp path and export options have been set.
    if (start != 0) {
        ADD_FAILURE() << "start " << start;
        return false;
    }
    engine.TbPrintOptionsDialogA(job, nullptr, QStringLiteral("Drucke in Vorschau\nCa. 1 Seite(n)"));
    engine.TbPrint(job);
    if (list) {
        for (int row = 0; row < rows; ++row) {
            for (const QString &n : names)
                engine.TbDefineFieldA(job, n, werte(n, row));
            int result = engine.TbPrintFields(job);
            // TB_WRN_REPEAT_DATA means the fields did not fit on the page. TbPrint moves on a page
            // and the same fields are printed once more, and that second result must be 0.
            if (result == tb::TB_WRN_REPEAT_DATA) {
                engine.TbPrint(job);
                result = engine.TbPrintFields(job);
            }
            EXPECT_EQ(result, 0);
        }
        // Ending the fields can hit the same page break, so it is repeated once in that case.
        if (engine.TbPrintFieldsEnd(job) == tb::TB_WRN_REPEAT_DATA)
            engine.TbPrintFieldsEnd(job);
    }
    EXPECT_EQ(engine.TbPrintEnd(job, 0), 0);
    // An export counts as successful when the PDF file exists. A preview counts when the engine's
    // preview file for this project in `tempDir` can be read into `model`.
    if (!pdf.isEmpty())
        return QFile::exists(pdf);
    return tb::PageModel::readFile(tb::Engine::previewFileName(file, tempDir), model);
}

} // namespace projektlauf
