/*
 * Shows the dispositions of vehicles as bars on a Gantt chart, rebuilding them each time the form
 * is activated, and lets the user click a bar for an info line, scroll that line as a ticker, and
 * print the chart. FormActivate clears the chart and calls DispoGrafikAufbauen. That method opens
 * the helper table TTblVar1 on TTblDispo's database and table, applies the detail window's vehicle
 * choice and the filters, and adds one bar per entry from dispo::GrafikFuellen. It then sets the
 * time axis from the detail window and the main form's date pickers. GrafikFahrzeugListe maps
 * chart rows back to vehicle numbers for the click handler, and FormClose clears it.
 */
#include "formulare/GrafikFormular.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "daten/DataModule1.h"
#include "daten/Hilfstabellen.h"
#include "dbe/Field.h"
#include "dienste/DetailFensterZugriff.h"
#include "dienste/Formularzugriff.h"
#include "dienste/HauptFormularZugriff.h"
#include "logik/DispoGrafikDaten.h"
#include "logik/DispoZeitraumRegeln.h"
#include "regeln/FahrzeugFilter.h"
#include "ui/Clock.h"
#include "ui/Connect.h"
#include "ui/DatePicker.h"
#include "ui/GanttChart.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/Printer.h"

namespace fleet {

namespace {

// Shown when GrafikFuellen reports too many dispositions; the bars already added stay on the
// chart.
const QString kZuViele = QStringLiteral("Fehler bei der Initialisierung der Grafik - zu viele "
                                        "Fahrzeug-Dispositionen.\rBitte schliessen Sie diese Grafik "
                                        "wieder, da nicht alle Dispositionen dargestellt werden konnten.");

// Reads a date picker of the main form by object name; when it is not found or is no DatePicker,
// today is used, so the axis always gets a date.
base::TDateTime pickerWert(const char *name)
{
    if (auto *p = qobject_cast<ui::DatePicker *>(
            KomponenteFinden(QStringLiteral("HauptFormular"), QString::fromLatin1(name))))
        return p->value();
    return ui::today();
}

} // namespace

// Only builds widgets, layout and connections; no data is loaded until FormActivate.
TGrafikFormular::TGrafikFormular(QWidget *parent) : ui::FormBase(QStringLiteral("GrafikFormular"), parent)
{
    setWindowFlags(Qt::Window);
    resize(1000, 680);
    DispoChart = ui::make<ui::GanttChart>(this, "DispoChart");
    DispoChart->setTitle(QStringLiteral("Fahrzeug-Disposition (alle Fahrzeuge)"));
    DispoChart->setAxisTitles(QStringLiteral("Datum"), QStringLiteral("Uhrzeit"),
                              QStringLiteral("Kennzeichen"));
    PanStatus = ui::make<QLabel>(this, "PanStatus");
    PanMessages = ui::make<QLabel>(this, "PanMessages");
    PanMessages->setToolTip(QStringLiteral("Informationszeile für Zeitbalken"));
    for (QLabel *l : {PanStatus, PanMessages}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumHeight(l->fontMetrics().height() + 8);
    }
    // The label has no double-click signal, so eventFilter catches the double click to toggle the
    // ticker.
    PanMessages->installEventFilter(this);
    ProgBarGrafik = ui::make<QProgressBar>(this, "ProgBarGrafik");
    ProgBarGrafik->hide();
    BitBtnDispoGrafikDrucken =
        ui::make<QPushButton>(this, "BitBtnDispoGrafikDrucken", QStringLiteral("D&rucken"));
    BitBtnDispoGrafikDrucken->setToolTip(QStringLiteral("Druckt die Dispositionsgrafik"));
    SpeedBtnHilfe = ui::make<QPushButton>(this, "SpeedBtnHilfe", QStringLiteral("?"));
    SpeedBtnHilfe->setToolTip(QStringLiteral("Hilfe"));
    BitBtnSchliessen = ui::make<QPushButton>(this, "BitBtnSchliessen", QStringLiteral("&Schließen"));
    TimerGrafik = ui::make<QTimer>(this, "TimerGrafik");
    // One ticker step of the info line every 200 ms.
    TimerGrafik->setInterval(200);

    auto *unten = new QHBoxLayout;
    unten->addWidget(PanStatus);
    unten->addWidget(PanMessages, 1);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(SpeedBtnHilfe);
    knoepfe->addStretch();
    knoepfe->addWidget(BitBtnDispoGrafikDrucken);
    knoepfe->addWidget(BitBtnSchliessen);
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(DispoChart, 1);
    haupt->addWidget(ProgBarGrafik);
    haupt->addLayout(unten);
    haupt->addLayout(knoepfe);

    ui::on(this, &ui::FormBase::formActivate, this, &TGrafikFormular::FormActivate);
    ui::on(this, &ui::FormBase::formClose, this, &TGrafikFormular::FormClose);
    ui::on(DispoChart, &ui::GanttChart::zoomed, this, &TGrafikFormular::DispoChartZoom);
    ui::on(DispoChart, &ui::GanttChart::zoomUndone, this, &TGrafikFormular::DispoChartUndoZoom);
    ui::on(DispoChart, &ui::GanttChart::barClicked, this, &TGrafikFormular::Series1Click);
    ui::on(TimerGrafik, &QTimer::timeout, this, &TGrafikFormular::TimerGrafikTimer);
    ui::on(SpeedBtnHilfe, &QPushButton::clicked, this, &TGrafikFormular::SpeedBtnHilfeClick);
    ui::on(BitBtnDispoGrafikDrucken, &QPushButton::clicked, this,
           &TGrafikFormular::BitBtnDispoGrafikDruckenClick);
    connect(BitBtnSchliessen, &QPushButton::clicked, this, &QWidget::close);
}

bool TGrafikFormular::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is handled inside ui::guard and is still passed on to the base filter.
    if (watched == PanMessages && event->type() == QEvent::MouseButtonDblClick)
        ui::guard(this, [this] { PanMessagesDblClick(); });
    return ui::FormBase::eventFilter(watched, event);
}

void TGrafikFormular::titelZeile(const QString &erste)
{
    DispoChart->setTitle(erste);
}

void TGrafikFormular::DispoChartZoom()
{
    titelZeile(QStringLiteral("Fahrzeug Disposition (Zoom an)"));
}

void TGrafikFormular::DispoChartUndoZoom()
{
    titelZeile(QStringLiteral("Fahrzeug Disposition (Zoom aus)"));
}

// Repaints first so the emptied chart shows before the load, which may be slow. The local Ende
// object pops the hourglass on every way out of DispoGrafikAufbauen, exceptions included.
void TGrafikFormular::FormActivate()
{
    DispoChart->clear();
    ProgBarGrafik->hide();
    repaint();
    ui::pushHourglass();
    struct Ende {
        ~Ende() { ui::popHourglass(); }
    } ende;
    DispoGrafikAufbauen();
}

// Drops the row-to-vehicle list and stops the ticker. It re-enables the detail window's dispatch
// buttons and the main form's RadioGrpDispoFahrzeuge, each only when found.
void TGrafikFormular::FormClose(ui::CloseAction &)
{
    GrafikFahrzeugListe.clear();
    TimerGrafik->stop();
    if (DetailFensterZugriff *fenster = Detailfenster())
        fenster->DispoKnoepfeFreigeben(true);
    if (QObject *gruppe =
            KomponenteFinden(QStringLiteral("HauptFormular"), QStringLiteral("RadioGrpDispoFahrzeuge")))
        gruppe->setProperty("enabled", true);
}

// Returns true only when the bars were loaded and were not cut off. It returns early, without
// setting the axis, when there are too many.
bool TGrafikFormular::DispoGrafikAufbauen()
{
    DispoChart->undoZoom();
    bool ergebnis = false;
    dbe::TTable &kopie = DataModule1->TTblVar1;
    dbe::TTable &dispo = DataModule1->TTblDispo;
    const auto aufraeumen = [this] {
        ProgBarGrafik->hide();
        HilfstabellenZuruecksetzen();
    };
    // An already open TTblVar1 is taken as in use, so no bars are built; the axis is still set
    // below.
    if (kopie.Active()) {
        ui::messages().error(
            QStringLiteral("Die Zugriffsmöglichkeiten auf die Datenbank sind zur Zeit erschöpft - "
                           "Grafik kann nicht angezeigt werden"));
    } else {
        try {
            kopie.SetDatabaseName(dispo.DatabaseName());
            kopie.SetTableName(dispo.TableName());
            setWindowTitle(QString());
            DetailFensterZugriff *fenster = Detailfenster();
            // Without a detail window the choice falls back to 1.
            const int auswahl = fenster ? fenster->DispoFahrzeugAuswahl() : 1;
            const bool filterAn = Hauptfenster() && Hauptfenster()->FahrzeugFilterAktiv();
            // Choice 0 lets the chart size its rows and ties the copy to the dispatch table's
            // master link. Choice 1, or any choice with the vehicle filter on, shows 15 fixed
            // rows. Only choice 2 also filters the copy by vehicle, so choice 2 with the filter
            // off changes no row setting.
            if (auswahl == 0) {
                DispoChart->setRowsAutomatic(true);
                kopie.SetMasterSource(dispo.MasterSource());
                kopie.SetMasterFields(dispo.MasterFields());
            } else if (auswahl == 1 || filterAn) {
                DispoChart->setRowsAutomatic(false);
                DispoChart->setVisibleRows(15);
                if (auswahl == 2) {
                    FahrzeugFilterSetzen(kopie);
                    kopie.SetFiltered(true);
                }
            }
            // Vehicle number of the current dispatch record, used for the title; empty when the
            // table is closed or empty.
            const QString aktuelles = dispo.Active() && !dispo.IsEmpty()
                                          ? dispo.FieldByName(QStringLiteral("Kfznr"))->AsString()
                                          : QString();
            if (const auto titel =
                    dispo::GrafikTitel(auswahl, filterAn, aktuelles, dispo.Filtered(), dispo.Filter()))
                setWindowTitle(*titel);
            // Carries the dispatch table's own filter over, so the chart shows the same records.
            if (dispo.Filtered() && !dispo.Filter().isEmpty()) {
                kopie.SetFilter(dispo.Filter());
                kopie.SetFiltered(true);
            }
            kopie.Open();
            GrafikFahrzeugListe.clear();
            // qMax keeps at least 0..1; a 0..0 range would make QProgressBar show a busy
            // indicator.
            ProgBarGrafik->setRange(0, qMax(1, kopie.RecordCount()));
            ProgBarGrafik->setValue(0);
            ProgBarGrafik->show();
            const dispo::GrafikFuellung f =
                dispo::GrafikFuellen(kopie, [this] { ProgBarGrafik->setValue(ProgBarGrafik->value() + 1); });
            GrafikFahrzeugListe = f.fahrzeuge;
            DispoChart->setRowLabels(f.fahrzeuge);
            for (const dispo::GrafikBalken &b : f.balken)
                DispoChart->addBar(
                    {b.von, b.bis, b.zeile, QColor::fromHsv((b.zeile * 47) % 360, 160, 230), b.kfzNr});
            if (f.zuViele) {
                aufraeumen();
                ui::messages().error(kZuViele);
                return false;
            }
            ProgBarGrafik->hide();
            ergebnis = true;
            PanStatus->setText(dispo::GrafikStatus(f.zeilen(), int(f.balken.size())));
        } catch (const std::exception &e) {
            aufraeumen();
            ui::messages().error(QStringLiteral("Fehler bei der Initialisierung der Grafik\r") +
                                 QString::fromUtf8(e.what()));
        }
    }
    DispoGrafikAchsenSetzen();
    HilfstabellenZuruecksetzen();
    PanMessages->clear();
    return ergebnis;
}

// Gathers the view, month and year from the detail window, the two pickers and the latest bar end,
// and lets dispo::GrafikZeitachse choose the range. With no range the chart picks its own. Returns
// false when GrafikZeitachse flags an error, although an axis is set either way.
bool TGrafikFormular::DispoGrafikAchsenSetzen()
{
    dispo::AchsenVorgaben v;
    DetailFensterZugriff *fenster = Detailfenster();
    v.sicht = fenster ? fenster->DispoSicht() : 0;
    v.ersterTag = pickerWert("DateTimePckDisposition");
    v.letzterTag = pickerWert("DateTimePckDispositionBis");
    if (fenster) {
        v.monat = fenster->AuswahlText(QStringLiteral("CmbBoxDispositionMonat"));
        v.jahr = fenster->AuswahlText(QStringLiteral("CmbBoxDispositionJahr"));
    }
    v.heute = ui::today();
    // The latest bar end, so the axis can reach the last disposition.
    for (const ui::GanttChart::Bar &b : DispoChart->bars())
        v.spaetestesEnde = std::max(v.spaetestesEnde, b.end);
    bool fehler = false;
    if (const auto achse = dispo::GrafikZeitachse(v, fehler))
        DispoChart->setTimeRange(achse->von, achse->bis);
    else
        DispoChart->setTimeAutomatic();
    return !fehler;
}

// Bar times are day numbers whose fraction is the time of day. floor gives the dates and Tageszeit
// the times, and together with the vehicle they locate the dispatch record to read its driver. If
// the record is missing or an error occurs, the driver stays empty.
void TGrafikFormular::Series1Click(int balken, Qt::MouseButton knopf)
{
    // Other buttons belong to the chart (the right one pans it).
    if (knopf != Qt::LeftButton || balken < 0 || balken >= DispoChart->bars().size())
        return;
    const ui::GanttChart::Bar &b = DispoChart->bars()[balken];
    // Falls back to the bar's own label when its row is outside the list.
    const QString kfzNr = GrafikFahrzeugListe.value(b.row, b.label);
    QString fahrer;
    try {
        dbe::TTable &dispo = DataModule1->TTblDispo;
        const QVariantList schluessel{kfzNr, std::floor(b.start), std::floor(b.end),
                                      dispo::Tageszeit(b.start), dispo::Tageszeit(b.end)};
        if (dispo.Locate(QStringLiteral("Kfznr;DatumVon;DatumBis;UhrzeitVon;UhrzeitBis"), schluessel))
            fahrer = dispo.FieldByName(QStringLiteral("FahrerNameDummy"))->AsString();
    } catch (const std::exception &) {
        fahrer.clear();
    }
    // Kept so that stopping the ticker can restore the full text.
    GrafikInfoZeile = dispo::GrafikInfoZeile(kfzNr, b.start, b.end, fahrer);
    PanMessages->setText(GrafikInfoZeile);
}

// A double click starts the ticker. A second one stops it and restores the info text that the
// ticker steps have changed.
void TGrafikFormular::PanMessagesDblClick()
{
    if (!TimerGrafik->isActive()) {
        TimerGrafik->start();
        return;
    }
    TimerGrafik->stop();
    PanMessages->setText(GrafikInfoZeile);
}

// When TickerSchritt returns the text unchanged, nothing is set. processEvents lets the label
// repaint at once.
void TGrafikFormular::TimerGrafikTimer()
{
    const QString text = PanMessages->text();
    const QString neu = dispo::TickerSchritt(text);
    if (neu == text)
        return;
    PanMessages->setText(neu);
    QApplication::processEvents();
}

void TGrafikFormular::SpeedBtnHilfeClick()
{
    ui::messages().information(QStringLiteral(
        "Grafik scrollen:  den Mauscursor über die Grafik halten, die rechte !! Maustaste gedrückt halten, "
        "die Maus "
        "bewegen..\r\rBereich zoomen:  in den gewünschten Grafik-Bereich oben links klicken, Mausrechteck "
        "nach unten "
        "rechts um den gewünschten Zoombereich ziehen..\r\rZeitbalken Info:  mit der linken Maustaste in den "
        "Zeitbalken klicken (evtl. vorher Bereich zoomen - s.o.)..\r\rInfozeile scrollen/fester Text:  "
        "Doppelklick "
        "in die Informationszeile unten..\r\rGrafik Reset nach scrollen/zoomen:  beliebig in die Grafik "
        "klicken, "
        "Mausrechteck beliebig nach unten links aufziehen.."));
}

// Prints in landscape and then restores the printer's previous orientation, so later prints are
// unaffected; update redraws the chart afterwards.
void TGrafikFormular::BitBtnDispoGrafikDruckenClick()
{
    ui::printer().print(
        QStringLiteral("Dispositionsgrafik"),
        [this](QPagedPaintDevice &drucker) {
            const QPageLayout::Orientation vorher = drucker.pageLayout().orientation();
            drucker.setPageOrientation(QPageLayout::Landscape);
            DispoChart->print(drucker);
            drucker.setPageOrientation(vorher);
        },
        true);
    DispoChart->update();
}

} // namespace fleet
