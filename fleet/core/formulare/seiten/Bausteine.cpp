/*
 * Builds the controls the pages lay out: each builder creates a widget under the given parent,
 * sets its object name and, where a data source is given, binds it to that source. Formularblock
 * fills successive grid rows of a group box with label, field and optional unit, and ende() gives
 * the leftover height to the row under the last. Grid column orders go through spaltenordnung(),
 * which takes the registered Spaltenordnung service when one is present and otherwise the stored
 * positions. SpaltenordnungEinmalLaden remembers each TabKz it has loaded, so later pages with the
 * same TabKz skip the load.
 */
#include "formulare/seiten/Bausteine.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/GermanFormat.h"
#include "daten/Einstellungswerte.h"
#include "dbe/DataSource.h"
#include "dienste/Dienst.h"
#include "dienste/HauptfensterDienste.h"
#include "formulare/HauptFormular.h"
#include "regeln/FeldPositionen.h"
#include "ui/ComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"

namespace fleet::seiten {

namespace {

// The stored column orders of FeldPos.db, unless another keeper is in force.
class GespeicherteSpalten : public Spaltenordnung {
public:
    bool FeldPositionenLaden(const QString &tabKz) override { return fleet::FeldPositionenLaden(tabKz); }
    bool FeldPositionenSpeichern(const QString &tabKz) override
    {
        return fleet::FeldPositionenSpeichern(tabKz);
    }
};

// Chosen anew on each call, so a service registered or removed later applies from the next load or
// save on.
Spaltenordnung &spaltenordnung()
{
    static GespeicherteSpalten gespeichert;
    return Dienst<Spaltenordnung>::vorhanden() ? Dienst<Spaltenordnung>::aktuell() : gespeichert;
}

} // namespace

void SpaltenordnungEinmalLaden(const QString &tabKz)
{
    if (SpaltenpositionenGeladen.contains(tabKz))
        return;
    spaltenordnung().FeldPositionenLaden(tabKz);
    // The TabKz is marked whatever FeldPositionenLaden returned, so a load that failed is not
    // tried again in this run.
    SpaltenpositionenGeladen.insert(tabKz);
}

void JahrAufHeute(ui::ComboBox *jahr)
{
    // An index past the list selects nothing.
    jahr->setItemIndex(HeuteJahrIndex < jahr->count() ? HeuteJahrIndex : -1);
}

void MonatAufHeute(ui::ComboBox *monat)
{
    // monate() puts month 1 at index 0, so a HeuteMonat of 3 selects index 2.
    monat->setItemIndex(HeuteMonat - 1);
}

void SpaltenordnungSpeichern(const QString &tabKz)
{
    spaltenordnung().FeldPositionenSpeichern(tabKz);
}

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new ui::Label(text, parent);
    l->setObjectName(name);
    return l;
}

ui::DBEdit *edit(QWidget *parent, const QString &name, dbe::TDataSource &quelle, const QString &feld)
{
    auto *e = new ui::DBEdit(parent);
    e->setObjectName(name);
    e->setDataBinding(&quelle, feld);
    return e;
}

ui::DBLookupComboBox *nachschlag(QWidget *parent, const char *name, dbe::TDataSource &quelle,
                                 const char *feld, dbe::TDataSource &liste, const char *listenFeld)
{
    auto *c = ui::make<ui::DBLookupComboBox>(parent, name);
    c->setEditable(true);
    // The list first: setting it empties the shown text.
    c->setListSource(&liste);
    // Key and shown text are the same list field, so the box stores exactly the text picked from
    // the list.
    c->setKeyField(QString::fromLatin1(listenFeld));
    c->setListField(QString::fromLatin1(listenFeld));
    c->setDataBinding(&quelle, QString::fromLatin1(feld));
    return c;
}

Formularblock::Formularblock(QWidget *parent, const QString &titel)
    : box_(new QGroupBox(titel, parent)), raster_(new QGridLayout(box_))
{
    raster_->setContentsMargins(6, 4, 6, 4);
    raster_->setHorizontalSpacing(6);
    raster_->setVerticalSpacing(2);
    // Only the field column takes extra width; label and unit columns keep their natural size.
    raster_->setColumnStretch(1, 1);
}

void Formularblock::zeile(QLabel *l, QWidget *feld, QLabel *einheit)
{
    // zeile_ is the next free row, counted from 0 and raised once per call.
    raster_->addWidget(l, zeile_, 0);
    raster_->addWidget(feld, zeile_, 1);
    if (einheit)
        raster_->addWidget(einheit, zeile_, 2);
    // The label's mnemonic then moves focus to its field.
    l->setBuddy(feld);
    ++zeile_;
}

void Formularblock::ende()
{
    // The row after the last one filled takes the spare height, keeping the rows packed at the
    // top.
    raster_->setRowStretch(zeile_, 1);
}

QStringList jahre()
{
    QStringList j;
    // Both ends included: 41 entries, 1990 at index 0 and 2030 at index 40.
    for (int i = 1990; i <= 2030; ++i)
        j << QString::number(i);
    return j;
}

QStringList monate()
{
    QStringList m;
    for (int i = 1; i <= 12; ++i)
        m << base::de::monthName(i);
    return m;
}

ui::ComboBox *liste(QWidget *parent, const char *name, const QStringList &eintraege)
{
    auto *c = ui::make<ui::ComboBox>(parent, name);
    c->addItems(eintraege);
    c->setMaxVisibleItems(12);
    return c;
}

ui::DBGrid *raster(QWidget *parent, const char *name, dbe::TDataSource &quelle)
{
    auto *g = ui::make<ui::DBGrid>(parent, name);
    g->setDataSource(&quelle);
    return g;
}

ui::RadioGroup *auswahl(QWidget *parent, const char *name, const QString &titel, const QStringList &eintraege,
                        int spalten)
{
    auto *r = ui::make<ui::RadioGroup>(parent, name);
    r->setTitle(titel);
    r->setItems(eintraege);
    r->setColumns(spalten);
    return r;
}

QPushButton *knopf(QWidget *parent, const char *name, const QString &text)
{
    return ui::make<QPushButton>(parent, name, text);
}

QVBoxLayout *seitenLayout(QWidget *seite)
{
    auto *l = new QVBoxLayout(seite);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(4);
    return l;
}

} // namespace fleet::seiten
