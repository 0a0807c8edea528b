// Windows and components by object name: what was found before is found again
// only while it still bears the name and sits in that window.
#include <memory>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "dienste/Formularzugriff.h"

using fleet::FormularFinden;
using fleet::KomponenteFinden;
using fleet::KomponenteImFormular;
using fleet::KomponentenLauf;
using fleet::KomponentenNeuErfassen;

class FormularzugriffTest : public QObject {
    Q_OBJECT

    static QLabel *label(QWidget *parent, const QString &name)
    {
        auto *l = new QLabel(parent);
        l->setObjectName(name);
        return l;
    }

private slots:
    void foundAgainOnlyWhileNameAndPlaceStillHold()
    {
        auto form = std::make_unique<QWidget>();
        form->setObjectName("HauptFormular");
        auto *seite = new QWidget(form.get());
        QLabel *gruppe = label(seite, "LblGruppe");
        QLabel *zweiter = label(seite, "LblDoppelt");
        QLabel *erster = label(form.get(), "LblDoppelt");
        auto *aktion = new QAction(form.get());
        aktion->setObjectName("Gruppe1");
        QCOMPARE(FormularFinden("HauptFormular"), form.get());
        QCOMPARE(KomponenteFinden("HauptFormular", "LblGruppe"), gruppe);
        QCOMPARE(KomponenteFinden("HauptFormular", "Gruppe1"), aktion);
        QCOMPARE(KomponenteFinden("HauptFormular", "LblFehlt"), nullptr);
        QCOMPARE(KomponenteFinden("Fehlt", "LblGruppe"), nullptr);

        // Renamed: gone under the old name, there under the new one.
        gruppe->setObjectName("LblGruppeAlt");
        QCOMPARE(KomponenteFinden("HauptFormular", "LblGruppe"), nullptr);
        QCOMPARE(KomponenteFinden("HauptFormular", "LblGruppeAlt"), gruppe);
        // Deleted, and another one made under the name elsewhere in the window.
        delete gruppe;
        QCOMPARE(KomponenteFinden("HauptFormular", "LblGruppeAlt"), nullptr);
        QLabel *neu = label(form.get(), "LblGruppeAlt");
        QCOMPARE(KomponenteFinden("HauptFormular", "LblGruppeAlt"), neu);
        // Moved to another window: not this window's any more.
        QWidget anderes;
        anderes.setObjectName("EinstellungenFormular");
        neu->setParent(&anderes);
        QCOMPARE(KomponenteFinden("HauptFormular", "LblGruppeAlt"), nullptr);
        QCOMPARE(KomponenteFinden("EinstellungenFormular", "LblGruppeAlt"), neu);

        // Two of one name: the search decides.
        QCOMPARE(KomponenteFinden("HauptFormular", "LblDoppelt"), erster);
        delete erster;
        QCOMPARE(KomponenteFinden("HauptFormular", "LblDoppelt"), zweiter);

        // A window that is no window any more, renamed or gone.
        seite->setParent(nullptr);
        seite->setObjectName("Seite");
        QCOMPARE(FormularFinden("Seite"), seite);
        seite->setParent(form.get());
        QCOMPARE(FormularFinden("Seite"), nullptr);
        form->setObjectName("Anders");
        QCOMPARE(FormularFinden("HauptFormular"), nullptr);
        QCOMPARE(FormularFinden("Anders"), form.get());
        form.reset();
        QCOMPARE(FormularFinden("Anders"), nullptr);
        QCOMPARE(KomponenteFinden("Anders", "Gruppe1"), nullptr);
    }

    // In a run of lookups a name is looked for in the directory of names,
    // read anew once in the run: what was made before the run is found,
    // renamed or deleted in the run is gone, made in a part the form says it
    // made is found; after the run, what is made is found as before.
    void aRunLooksInTheDirectoryReadInIt()
    {
        QWidget form;
        form.setObjectName("HauptFormular");
        QLabel *da = label(&form, "LblDa");
        QCOMPARE(KomponenteImFormular(&form, "LblDa"), da); // the directory read
        QLabel *spaeter = label(&form, "LblSpaeter");
        {
            const KomponentenLauf lauf;
            QCOMPARE(KomponenteImFormular(&form, "LblFehlt"), nullptr);
            QCOMPARE(KomponenteImFormular(&form, "LblSpaeter"), spaeter);
            QCOMPARE(KomponenteImFormular(&form, "LblDa"), da);
            da->setObjectName("LblUmbenannt");
            QCOMPARE(KomponenteImFormular(&form, "LblDa"), nullptr);
            delete spaeter;
            QCOMPARE(KomponenteImFormular(&form, "LblSpaeter"), nullptr);
            {
                const KomponentenLauf innen; // the outer run counts
                QCOMPARE(KomponenteImFormular(&form, "LblFehlt"), nullptr);
            }
            auto *seite = new QWidget(&form);
            QLabel *aufSeite = label(seite, "LblAufSeite");
            KomponentenNeuErfassen(&form);
            QCOMPARE(KomponenteImFormular(&form, "LblAufSeite"), aufSeite);
        }
        QLabel *danach = label(&form, "LblDanach");
        QCOMPARE(KomponenteImFormular(&form, "LblDanach"), danach);
        QCOMPARE(KomponenteImFormular(&form, "LblUmbenannt"), da);
        // A later run reads the directory anew again.
        QLabel *neu = label(&form, "LblNeu");
        const KomponentenLauf lauf;
        QCOMPARE(KomponenteImFormular(&form, "LblNeu"), neu);
    }
};

QTEST_MAIN(FormularzugriffTest)
#include "formularzugriff_test.moc"
