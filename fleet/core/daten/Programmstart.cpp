#include "daten/Programmstart.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressDialog>
#include <QTimer>

#include "daten/DataModule1.h"
#include "daten/ErsterStart.h"
#include "daten/Programmkoerper.h"
#include "dbe/Session.h"
#include "dienste/Dienstvertraege.h"
#include "dienste/Formularzugriff.h"
#include "ui/Messages.h"

namespace fleet {

namespace {

const QString kEnde = QStringLiteral("\r\rDas Programm wird beendet.");

QString grund(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const dbe::EDatabaseError *>(&e))
        return db->Message();
    return QString::fromLocal8Bit(e.what());
}

// A check of a data file that keeps the start waiting longer than a second (after a workstation
// ended without closing) shows why, until it is done.
class PruefungAnzeigen {
public:
    void operator()(bool vorbei)
    {
        if (vorbei) {
            fenster_.reset();
            seit_.invalidate();
            return;
        }
        if (!seit_.isValid())
            seit_.start();
        if (!fenster_ && seit_.elapsed() >= 1000) {
            fenster_ = std::make_unique<QProgressDialog>(QStringLiteral("Datenbank wird geprüft …"),
                                                         QString(), 0, 0);
            fenster_->setWindowTitle(QStringLiteral("Programmstart"));
            fenster_->setMinimumDuration(0);
            fenster_->setWindowModality(Qt::ApplicationModal);
            fenster_->show();
        }
        if (fenster_)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QElapsedTimer seit_;
    std::unique_ptr<QProgressDialog> fenster_;
};

// Opens the tables the main window did not need to appear once it has painted itself for the first
// time: what it shows first does not wait for them, and they are open before the user can act.
class RestNachErstemBild : public QObject {
public:
    explicit RestNachErstemBild(QWidget *fenster) { fenster->installEventFilter(this); }

protected:
    bool eventFilter(QObject *fenster, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            fenster->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { RestOeffnen(); });
        }
        return false;
    }

public:
    // A table that cannot be opened ends the program, as at its start.
    static void RestOeffnen()
    {
        if (!DataModule1)
            return;
        try {
            DataModule1->DateienOeffnen();
        } catch (const std::exception &e) {
            ui::messages().error(grund(e) + kEnde);
            QCoreApplication::exit(1);
        }
    }
};

} // namespace

int ProgrammStarten(Programmkoerper &koerper, const std::function<int()> &nachrichtenschleife,
                    dbe::TSession &session)
{
    // A data file found damaged is opened for reading only; the user learns why nothing can be saved.
    session.OnStorageDamaged = [](const QString &meldung) { ui::messages().error(meldung); };
    auto anzeige = std::make_shared<PruefungAnzeigen>();
    session.OnStorageCheckWaits = [anzeige](bool vorbei) { (*anzeige)(vorbei); };
    try {
        ErsterStartEinrichten(session);
    } catch (const std::exception &e) {
        ui::messages().error(QStringLiteral("Die Datenverzeichnisse konnten nicht eingerichtet werden:\r") +
                             grund(e) + kEnde);
        return 1;
    }
    // Report projects and exported files are found by plain relative names.
    QDir().mkpath(ProgrammVerzeichnisPfad());
    QDir::setCurrent(ProgrammVerzeichnisPfad());

    // With windows, the data module opens only what the main window shows first.
    TDataModule1::NurFensterTabellenOeffnen(QCoreApplication::instance() != nullptr);
    try {
        koerper.erzeugen();
    } catch (const EDateiOeffnen &e) {
        TDataModule1::NurFensterTabellenOeffnen(false);
        ui::messages().error(e.Message() + kEnde);
        return 1;
    } catch (const std::exception &e) {
        TDataModule1::NurFensterTabellenOeffnen(false);
        ui::messages().error(grund(e) + kEnde);
        return 1;
    }
    TDataModule1::NurFensterTabellenOeffnen(false);
    std::unique_ptr<RestNachErstemBild> rest;
    if (DataModule1 && !DataModule1->DateienOffen()) {
        if (QWidget *haupt = GemachtesFormular(QStringLiteral("HauptFormular")))
            rest = std::make_unique<RestNachErstemBild>(haupt);
        else
            QTimer::singleShot(0, [] { RestNachErstemBild::RestOeffnen(); });
    }
    // Every part has put its services in force by now; commands whose service
    // is missing stay disabled, and the trace says which.
    DiensteBeimStartPruefen();
    // The check of every page of the data files runs once the main window is shown; damage it finds
    // is told then, and the files are read-only from then on.
    QTimer pruefung;
    pruefung.setInterval(250);
    QObject::connect(&pruefung, &QTimer::timeout, [&] {
        if (session.StorageChecksSettled())
            pruefung.stop();
    });
    pruefung.start();
    const int code = nachrichtenschleife();
    pruefung.stop();
    // A session shorter than the check behind (a start closed again at once) would leave every
    // later start to read the vehicle numbers whole again: what it read is marked before the end.
    session.SettleStorageChecksBeforeEnd();
    koerper.freigeben();
    return code;
}

} // namespace fleet
