/*
 * Checks how the TTb14_ component turns database fields into report fields and how it drives an
 * export. A FieldTable builds a two-row table in a temporary directory. The first two tests run
 * the component against the fake engine fixture and read back the recorded TbDefineFieldExtA
 * calls. The third installs a real engine, saves a one-table list project and lets the component's
 * callbacks feed rows into a TXT export, whose file is then compared byte for byte. That test
 * swaps the global engine in and restores the previous one at its end.
 */
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "ExportDatensatz.h"
#include "Tb14.h"
#include "dbe/Session.h"
#include "dbe/Table.h"
#include "engine_fixture.h"
#include "fake_engine_fixture.h"
#include "reportengine/engine/Engine.h"
#include "reportengine/windows/ScriptedEngineUi.h"
#include "temp_dir.h"

namespace {

// Builds a field definition; only the String field passes a size here, and every other field keeps
// the default 0.
dbe::FieldDef fd(const char *name, dbe::FieldType type, int size = 0)
{
    dbe::FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = type;
    f.size = size;
    return f;
}

// A table with a field of every kind and two rows: one filled, one blank but for its number.
class FieldTable {
public:
    // Members are built in declaration order, so dir exists before the session writes its config
    // file there; on destruction the table goes first, then the session, then the directory.
    FieldTable()
    {
        session = std::make_unique<dbe::TSession>(QString::fromStdString((dir / "dbe.cfg").string()));
        // The alias Daten points at the temporary directory, so the table file is created there.
        session->AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(dir.str()));
        dbe::TableDef def;
        def.name = QStringLiteral("KfzTour.db");
        def.fields = {fd("Nr", dbe::FieldType::AutoInc),      fd("Klein", dbe::FieldType::SmallInt),
                      fd("Km", dbe::FieldType::Integer),      fd("Liter", dbe::FieldType::Float),
                      fd("Betrag", dbe::FieldType::Currency), fd("Datum", dbe::FieldType::Date),
                      fd("Zeit", dbe::FieldType::Time),       fd("Ab", dbe::FieldType::DateTime),
                      fd("Gebucht", dbe::FieldType::Boolean), fd("Tour", dbe::FieldType::String, 20),
                      fd("Memo", dbe::FieldType::Memo)};
        session->RegisterTables({def});
        table = std::make_unique<dbe::TTable>(session.get());
        table->SetDatabaseName(QStringLiteral("Daten"));
        table->SetTableName(QStringLiteral("KfzTour.db"));
        table->Open();
        // Nr is an AutoInc field and is never set, so the two rows get 1 and 2, as the tests
        // expect.
        table->Append();
        table->FieldByName(QStringLiteral("Klein"))->SetAsInteger(-3);
        table->FieldByName(QStringLiteral("Km"))->SetAsInteger(120500);
        table->FieldByName(QStringLiteral("Liter"))->SetAsFloat(42.5);
        table->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(1234.5);
        table->FieldByName(QStringLiteral("Datum"))->SetAsDateTime(45000);
        // Date and time values are day counts with the time of day as a fraction: 0.75 of a day is
        // 18:00:00, the text the first test expects for Zeit.
        table->FieldByName(QStringLiteral("Zeit"))->SetAsDateTime(0.75);
        table->FieldByName(QStringLiteral("Ab"))->SetAsDateTime(45000.5);
        table->FieldByName(QStringLiteral("Gebucht"))->SetAsBoolean(true);
        table->FieldByName(QStringLiteral("Tour"))->SetAsString(QStringLiteral("Hamburg; Kiel"));
        table->FieldByName(QStringLiteral("Memo"))->SetAsString(QStringLiteral("zwei\nZeilen"));
        table->Post();
        table->Append();
        table->Post();
        // Back on row 1, where every test starts.
        table->First();
    }

    testsupport::TempDir dir;
    std::unique_ptr<dbe::TSession> session;
    std::unique_ptr<dbe::TTable> table;
};

// The fixture's fake_ records each engine call as text and answers with usedNames; tests clear it
// before the calls they compare.
class Tb14FieldTest : public FakeEngineTest {};

TEST_F(Tb14FieldTest, DatabaseFieldsBecomeTypedFields)
{
    FieldTable data;
    reporting::TTb14_ tb;
    const int job = tb.hTbJob();
    // Defines the current row's fields and reduces each recorded call to "name, value, type" by
    // cutting off the prefix with the job handle and the call's last four characters.
    auto defineRow = [&] {
        fake_->clearCalls();
        for (int i = 0; i < data.table->FieldCount(); ++i)
            tb.DefineFieldFromDbField(*data.table->Fields(i));
        QStringList out;
        for (const QString &c : fake_->calls)
            out << c.mid(QStringLiteral("TbDefineFieldExtA(%1, ").arg(job).size()).chopped(4);
        return out;
    };
    const QString number = QString::number(tb::TB_FIELD_NUMBER), date = QString::number(tb::TB_FIELD_DATE),
                  text = QString::number(tb::TB_FIELD_TEXT), flag = QString::number(tb::TB_FIELD_BOOLEAN);
    // Row 1: numbers keep the German decimal comma (42,5) and Boolean reads Wahr. Zeit is passed
    // as text, while Datum and Ab are passed with the date type and their day number.
    EXPECT_EQ(defineRow(),
              (QStringList{"Nr, 1, " + number, "Klein, -3, " + number, "Km, 120500, " + number,
                           "Liter, 42,5, " + number, "Betrag, 1234,5, " + number, "Datum, 45000, " + date,
                           "Zeit, 18:00:00, " + text, "Ab, 45000,5, " + date, "Gebucht, Wahr, " + flag,
                           "Tour, Hamburg; Kiel, " + text, "Memo, zwei\nZeilen, " + text}));
    data.table->Next();
    // Row 2: null fields keep their type code but carry the value (NULL).
    EXPECT_EQ(defineRow(),
              (QStringList{"Nr, 2, " + number, "Klein, (NULL), " + number, "Km, (NULL), " + number,
                           "Liter, (NULL), " + number, "Betrag, (NULL), " + number, "Datum, (NULL), " + date,
                           "Zeit, (NULL), " + text, "Ab, (NULL), " + date, "Gebucht, (NULL), " + flag,
                           "Tour, (NULL), " + text, "Memo, (NULL), " + text}));
}

// The export's record: the designer gets every field, a run those its project refers to, then moves on.
TEST_F(Tb14FieldTest, ExportRecordDefinesInARunOnlyTheFieldsTheProjectUses)
{
    FieldTable data;
    reporting::TTb14_ tb;
    fake_->usedNames = QStringList{QStringLiteral("Km"), QStringLiteral("Tour")};
    // The second ", "-separated part of each call is the field name, which follows the job handle.
    const auto defined = [&] {
        QStringList names;
        for (const QString &call : fake_->callsStartingWith("TbDefineFieldExtA"))
            names << call.section(QStringLiteral(", "), 1, 1);
        return names;
    };
    int percent = 0;
    bool last = false;
    fake_->clearCalls();
    // With design true, every field is defined, whether or not the project refers to it.
    reporting::ExportDatensatzDefinieren(tb, *data.table, true, percent, last);
    EXPECT_EQ(defined().size(), data.table->FieldCount());
    EXPECT_EQ(data.table->RecNo(), 1); // the designer's record stays

    fake_->clearCalls();
    // A run call defines only the names in usedNames, in table order, and then steps to the next
    // record; row 2 has still to be sent, so last stays false.
    reporting::ExportDatensatzDefinieren(tb, *data.table, false, percent, last);
    EXPECT_EQ(defined(), (QStringList{QStringLiteral("Km"), QStringLiteral("Tour")}));
    EXPECT_EQ(data.table->RecNo(), 2);
    EXPECT_FALSE(last);
}

// The export form's road on the real engine: rows from the table as typed fields, target and file from
// the print options event, written at the end of the run.
TEST(Tb14Run, ExportWritesTheTableThroughTheRealEngine)
{
    FieldTable data;
    auto ui = std::make_unique<tb::ScriptedEngineUi>();
    auto engine = std::make_unique<tb::Engine>(std::move(ui));
    // A fixed current time, so the run does not depend on the clock.
    engine->setNow(45300);
    // setEngine swaps the global engine and returns the one it replaced, which is restored at the
    // end. The block below closes first, so the component and project are destroyed while the test
    // engine is still installed.
    auto previous = tb::setEngine(std::move(engine));
    {
        tb::Project p;
        p.kind = tb::ProjectKind::List;
        tb::PageObject table;
        table.type = tb::PageObject::Type::Table;
        table.rectMm = QRectF(15, 20, 180, 250);
        tb::LineDef header, row;
        // Each column gets a header cell holding the name as a quoted string literal and a row
        // cell holding the bare name as its expression.
        for (const char *name : {"Nr", "Km", "Betrag", "Datum", "Gebucht", "Tour"}) {
            tb::CellDef h;
            h.expr = QStringLiteral("\"%1\"").arg(QLatin1String(name));
            header.cells.push_back(h);
            tb::CellDef c;
            c.expr = QLatin1String(name);
            row.cells.push_back(c);
        }
        table.table.header.push_back(header);
        table.table.rows.push_back(row);
        p.objects.push_back(table);
        // A tab as the TXT separator, as the expected file shows.
        p.exportSettings = QJsonObject{
            {QStringLiteral("TXT"), QJsonObject{{QStringLiteral("separator"), QStringLiteral("\t")}}}};
        const QString projectFile =
            enginetest::saveProject(p, QString::fromStdString((data.dir / "ExportTourenGr.lst").string()));
        const QString exportFile = QString::fromStdString((data.dir / "export.txt").string());

        reporting::TTb14_ tb;
        tb.SetSortVariables(reporting::TPropYesNo::Yes);
        tb.SetCompressStorage(reporting::TPropYesNo::Yes);
        dbe::TTable &t = *data.table;
        // The engine asks for fields through this callback: design is true for the designer's
        // record and false for each run row, and last tells the engine when the rows are done.
        tb.OnDefineFields = [&](QObject *, int, bool design, int &percent, bool &last, intptr_t &) {
            reporting::ExportDatensatzDefinieren(tb, t, design, percent, last);
        };
        // Chooses the TXT target and splits exportFile into the Export.Path and Export.File
        // parameters, so the output lands where the test reads it back.
        tb.OnSetPrintOptions = [&](QObject *, int &) {
            tb.PrintSetOptionString(tb::TB_PRNOPTSTR_EXPORT_TARGET, QStringLiteral("TXT"));
            const QFileInfo info(exportFile);
            tb.XSetParameter(1, QStringLiteral("TXT"), QStringLiteral("Export.Path"), info.absolutePath());
            tb.XSetParameter(1, QStringLiteral("TXT"), QStringLiteral("Export.File"), info.fileName());
            tb.XSetParameter(1, QStringLiteral("TXT"), QStringLiteral("Export.Quiet"), QStringLiteral("1"));
            tb.XSetParameter(1, QStringLiteral("TXT"), QStringLiteral("Export.ShowResult"),
                             QStringLiteral("0"));
        };
        // The run's rows come from the cursor onward through ExportDatensatzDefinieren, so it
        // starts on row 1.
        t.First();
        EXPECT_EQ(tb.Print(0, tb::TB_OBJECT_LIST, projectFile, false, tb::TB_PRINT_EXPORT, tb::TB_BOX_EXPORT,
                           nullptr, QStringLiteral("Exportiere..."), false, QString()),
                  0);
        QFile out(exportFile);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        // One CRLF line for the header and one per row. Betrag and Datum come out in German
        // format, and row 2's null fields become empty cells.
        EXPECT_EQ(out.readAll(), QByteArray("Nr\tKm\tBetrag\tDatum\tGebucht\tTour\r\n"
                                            "1\t120500\t1234,5\t15.03.2023\tWahr\tHamburg; Kiel\r\n"
                                            "2\t\t\t\t\t\r\n"));
    }
    tb::setEngine(std::move(previous));
}

} // namespace
