#include "ui/main/tformladenprogrammstart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <future>

#include "db/tdatenbankanbindung.h"
#include "db/tdatenbankzugang.h"
#include "model/teinstellungen.h"
#include "model/tzugangsdaten.h"
#include "ui/main/basis/schriften.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/main/programmstartdienste.h"
#include "ui_tformladenprogrammstart.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"

namespace {

const QString kModulTformladenprogrammstart = QStringLiteral("TFormLadenProgrammstart");

// Restores the cursor and arms the closing timer when the work ends, however it ends.
class TArbeitsende
{
public:
    explicit TArbeitsende(QTimer* aTimer, bool& aFertig) : FTimer(aTimer), FFertig(aFertig)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TArbeitsende()
    {
        QApplication::restoreOverrideCursor();
        if (FWeiter)
            return;
        FFertig = true;
        FTimer->start();
    }
    TArbeitsende(const TArbeitsende&) = delete;
    TArbeitsende& operator=(const TArbeitsende&) = delete;
    // The work goes on on another thread; its answer arms the timer.
    void Weiter() { FWeiter = true; }

private:
    QTimer* FTimer;
    bool& FFertig;
    bool FWeiter = false;
};

// The window's progress port for a thread that is not the window's: every call is queued to
// the window's thread and dropped once the window is gone.
class TFortschrittWeiterleitung : public ILadeFortschrittPort
{
public:
    explicit TFortschrittWeiterleitung(ILadeFortschrittPort* aZiel, QObject* aFenster)
        : FZiel(aZiel), FFenster(aFenster)
    {
    }
    void SetzeStatus(const QString& aText) override
    {
        Posten([aText](ILadeFortschrittPort& aZiel) { aZiel.SetzeStatus(aText); });
    }
    void MemoZeile(const QString& aZeile) override
    {
        Posten([aZeile](ILadeFortschrittPort& aZiel) { aZiel.MemoZeile(aZeile); });
    }
    void SetzeFortschritt(int aMinimum, int aMaximum, int aPosition) override
    {
        Posten([=](ILadeFortschrittPort& aZiel) { aZiel.SetzeFortschritt(aMinimum, aMaximum, aPosition); });
    }
    // The window's thread serves its events on its own.
    void Verarbeiten() override {}

private:
    void Posten(std::function<void(ILadeFortschrittPort&)> aAufruf)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [ziel = FZiel, fenster = FFenster, aufruf = std::move(aAufruf)] {
                if (fenster)
                    aufruf(*ziel);
            },
            Qt::QueuedConnection);
    }

    ILadeFortschrittPort* FZiel;
    QPointer<QObject> FFenster;
};

QString Versionslabel(const QString& aText)
{
    return aText.leftJustified(26, QLatin1Char(' '));
}

} // namespace

TFormLadenProgrammstart::TFormLadenProgrammstart(QWidget* aParent, IProgrammstartDienste* aDienste)
    : QDialog(aParent, Qt::Dialog | Qt::FramelessWindowHint)
    , FUi(std::make_unique<Ui::FormLadenProgrammstart>())
    , FEigeneDienste(aDienste ? nullptr : std::make_shared<TProgrammstartDienste>())
    , FDienste(aDienste ? aDienste : FEigeneDienste.get())
    , FUebersetzer(QStringLiteral("FormLadenProgrammstart"))
    , FTimer1(new QTimer(this))
{
    FUi->setupUi(this);
    setFont(schriften::Sans(10));
    FUi->MemoStatus->setFont(schriften::Mono(10));
    const TDaten* daten = Daten();
    if (daten)
        FUebersetzer.SetSprache(static_cast<TSprache>(daten->Sprache()));
    WendeFormtexteAn(this, FUebersetzer);
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    FTimer1->setSingleShot(true);
    FTimer1->setInterval(SchliessPauseMs);
    connect(FTimer1, &QTimer::timeout, this, &QDialog::accept);
}

TFormLadenProgrammstart::~TFormLadenProgrammstart()
{
    TNxLogger* log = getDefaultLogger();
    if (log->isTrace())
        log->trace(kModulTformladenprogrammstart, QStringLiteral("Funktion FormDestroy wird ausgeführt."), NXLCAT_SHUTDOWN);
}

void TFormLadenProgrammstart::Init(int aModus)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTformladenprogrammstart, QStringLiteral("Init"), NXLCAT_STARTUP);
    FModus = aModus;
}

void TFormLadenProgrammstart::SetSchliessPause(int aMs)
{
    FTimer1->setInterval(aMs);
}

void TFormLadenProgrammstart::showEvent(QShowEvent* aEreignis)
{
    QDialog::showEvent(aEreignis);
    if (FAktiviert)
        return;
    // After the window has painted once.
    QTimer::singleShot(0, this, [this] {
        if (!FAktiviert)
            FormActivate();
    });
}

QString TFormLadenProgrammstart::PruefLabel(const QString& aName)
{
    // A column of 20 characters; a longer name still keeps a blank before its result.
    const QString label = aName + QLatin1Char(':');
    return label.size() < 20 ? label.leftJustified(20, QLatin1Char(' ')) : label + QLatin1Char(' ');
}

std::array<TFormLadenProgrammstart::TPruefung, 4> TFormLadenProgrammstart::Pruefungen() const
{
    const TDaten* daten = Daten();
    const TEinstellungen& e = daten->Einstellungen();
    // The label of a web host: its name without a leading "www.".
    const auto kurz = [](QString aHost) {
        if (aHost.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            aHost.remove(0, 4);
        return aHost;
    };
    const TDatenbankZugang db = TDatenbankAnbindung::Zugang(daten->Zugangsdaten(), daten->TestDatenbank());
    return {{
        {PruefLabel(QStringLiteral("Internet")), e.InternetHost().Host, e.InternetHost().Port, false},
        {PruefLabel(kurz(e.VerbandHost().Host)), e.VerbandHost().Host, e.VerbandHost().Port, true},
        {PruefLabel(kurz(e.QuibInfoHost().Host)), e.QuibInfoHost().Host, e.QuibInfoHost().Port, true},
        {PruefLabel(QStringLiteral("Quib-Datenbank")), db.Server, db.Port, true},
    }};
}

void TFormLadenProgrammstart::Versionszeilen()
{
    const TDaten* daten = Daten();
    MemoZeile(Versionslabel(QStringLiteral("Quib-Version:")) + daten->Dateiversion());
    MemoZeile(Versionslabel(QStringLiteral("Ausgeführte Datei:")) + QCoreApplication::applicationFilePath());
    MemoZeile(Versionslabel(QStringLiteral("Erstelldatum:"))
              + daten->ProgrammDateidatum().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    MemoZeile(QString());
    Verarbeiten();
}

void TFormLadenProgrammstart::PruefeOnlineverbindungen()
{
    MemoZeile(QStringLiteral("Onlineverbindung testen"));
    const std::array<TPruefung, 4> pruefungen = Pruefungen();
    std::array<std::future<TErreichbarkeit>, 4> laeufe;
    IProgrammstartDienste* dienste = FDienste;
    for (std::size_t i = 0; i < pruefungen.size(); ++i) {
        const TPruefung p = pruefungen[i];
        laeufe[i] = std::async(std::launch::async,
                               [dienste, p] { return dienste->Pruefe(p.Host, p.Port, PruefWartezeitMs); });
    }

    std::array<TErreichbarkeit, 4> ergebnisse;
    std::exception_ptr fehler;
    std::size_t naechste = 0;
    // Writes the lines whose checks and all earlier ones are done. A check that failed counts
    // as unreachable here; its exception goes on after the loop, never through it.
    const auto schreibeFertige = [&] {
        while (naechste < laeufe.size()
               && laeufe[naechste].wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            TErreichbarkeit e;
            try {
                e = laeufe[naechste].get();
            } catch (...) {
                if (!fehler)
                    fehler = std::current_exception();
            }
            ergebnisse[naechste] = e;
            const TPruefung& p = pruefungen[naechste];
            if (!e.Erreichbar)
                MemoZeile(p.Label + QStringLiteral("nicht erreichbar"));
            else if (p.MitZeit)
                MemoZeile(p.Label + QStringLiteral("ok (%1 ms)").arg(e.Millisekunden));
            else
                MemoZeile(p.Label + QStringLiteral("ok"));
            ++naechste;
        }
        return naechste == laeufe.size();
    };
    // The window keeps painting while the checks run.
    QEventLoop schleife;
    QTimer takt;
    takt.setInterval(5);
    QObject::connect(&takt, &QTimer::timeout, &schleife, [&] {
        if (schreibeFertige())
            schleife.quit();
    });
    if (!schreibeFertige()) {
        takt.start();
        schleife.exec();
    }

    TDaten* daten = Daten();
    daten->SetInternetOnline(ergebnisse[0].Erreichbar);
    daten->SetVelmoDeOnline(ergebnisse[1].Erreichbar);
    daten->SetQuibInfoOnline(ergebnisse[2].Erreichbar);
    daten->SetDBServerOnline(ergebnisse[3].Erreichbar);
    // Whoever starts the program sees that the database password may travel in clear.
    if (daten->Einstellungen().DatenbankOhneTLS())
        MemoZeile(pruefungen[3].Label + QStringLiteral("Verbindung ohne TLS erlaubt (Einstellung OhneTLSErlauben)"));
    if (fehler)
        std::rethrow_exception(fehler);
}

void TFormLadenProgrammstart::Warnung()
{
    MemoZeile(QString());
    MemoZeile(QStringLiteral("WARNUNG: Ohne Verbindung zur Quib-Datenbank kann die lokale Spielerdatenbank"));
    MemoZeile(QStringLiteral("         nicht aktualisiert werden. "));
}

void TFormLadenProgrammstart::FormActivate()
{
    TNxLogger* log = getDefaultLogger();
    if (log->isTrace())
        log->trace(kModulTformladenprogrammstart, QStringLiteral("Funktion FormActivate wird gestartet."), NXLCAT_STARTUP);
    FAktiviert = true;
    TDaten* daten = Daten();
    {
        TArbeitsende ende(FTimer1, FArbeitFertig);
        if (daten && FModus == ModusProgrammstart) {
            Versionszeilen();
            PruefeOnlineverbindungen();
            if (daten->DBServerOnline() && daten->Zugangsdaten().DatenbankZugangsdaten()) {
                daten->SetMitDatenbank(true);
                FDienste->InitDB(*this);
                Verarbeiten();
                if (daten->Einstellungen().MitSpielerDatenbank())
                    FDienste->AktualisiereLokaleSpielerDB(Fortschritt());
                FDienste->LadeBenutzerliste();
            } else {
                Warnung();
            }
            FDienste->LadeSpielerListe(*this);
            Verarbeiten();
            MemoZeile(QString());
            MemoZeile(Versionslabel(QStringLiteral("Lokale SpielerDB-Version:")) + FDienste->LokaleSpielerDBVersion());
        } else if (daten && FModus == ModusSpielerregister) {
            if (daten->MitDatenbank()) {
                Verarbeiten();
                FDienste->InitDB(*this);
                Verarbeiten();
                FDienste->SynchronisiereLokalesRegister(*this);
                Verarbeiten();
            }
        } else if (daten && FModus == ModusVerbindungstest) {
            PruefeOnlineverbindungen();
            if (daten->DBServerOnline()) {
                daten->SetMitDatenbank(true);
                VerbindungstestStarten();
                ende.Weiter();
            } else {
                Warnung();
            }
        }
    }
    if (log->isTrace())
        log->trace(kModulTformladenprogrammstart, QStringLiteral("Funktion FormActivate wird beendet."), NXLCAT_STARTUP);
}

void TFormLadenProgrammstart::reject()
{
    if (FVerbindungstest.Laeuft())
        return;
    QDialog::reject();
}

void TFormLadenProgrammstart::VerbindungstestStarten()
{
    // The central database may have gone silent: the window only waits for the answer.
    setCursor(Qt::BusyCursor);
    SetzeStatus(QStringLiteral("Verbindung zur Quib-Datenbank wird geprüft ..."));
    std::shared_ptr<TVerbindungstestArbeit> arbeit =
        FDienste->VerbindungstestVorbereiten(!FDienste->ZentraleDatenbankVorhanden(), Fortschritt());
    auto weiterleitung = std::make_shared<TFortschrittWeiterleitung>(this, this);
    IProgrammstartDienste* dienste = FDienste;
    FVerbindungstest.Starte<QString>(
        QStringLiteral("Verbindungstest"), this,
        [dienste, halter = FEigeneDienste, arbeit, weiterleitung]() -> QString {
            try {
                dienste->VerbindungstestLaden(*arbeit, *weiterleitung);
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            } catch (...) {
                return QStringLiteral("Unbekannter Fehler");
            }
            return arbeit->Fehler;
        },
        [this, dienste, arbeit](QString aFehler) {
            if (aFehler.isEmpty()) {
                dienste->VerbindungstestUebernehmen(*arbeit, Fortschritt());
            } else {
                MemoZeile(PruefLabel(QStringLiteral("Quib-Datenbank")) + aFehler);
                Warnung();
            }
            SetzeStatus(QString());
            unsetCursor();
            FArbeitFertig = true;
            FTimer1->start();
        });
}

void TFormLadenProgrammstart::SetzeStatus(const QString& aText)
{
    FUi->LblStatus->setText(MeldungUebersetzen(aText, FUebersetzer.Sprache()));
}

void TFormLadenProgrammstart::MemoZeile(const QString& aZeile)
{
    FUi->MemoStatus->appendPlainText(MeldungUebersetzen(aZeile, FUebersetzer.Sprache()));
}

void TFormLadenProgrammstart::SetzeFortschritt(int aMinimum, int aMaximum, int aPosition)
{
    FUi->ProgressBar->setRange(aMinimum, aMaximum);
    FUi->ProgressBar->setValue(aPosition);
}

void TFormLadenProgrammstart::Verarbeiten()
{
    // Only what the window needs to repaint: no input reaches other windows meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TStartFortschritt TFormLadenProgrammstart::Fortschritt()
{
    TStartFortschritt fortschritt;
    fortschritt.Status = [this](const QString& aText) { SetzeStatus(aText); };
    fortschritt.Memo = [this](const QString& aZeile) { MemoZeile(aZeile); };
    fortschritt.Fortschritt = [this](int aMinimum, int aMaximum, int aPosition) {
        SetzeFortschritt(aMinimum, aMaximum, aPosition);
    };
    fortschritt.Verarbeiten = [this] { Verarbeiten(); };
    return fortschritt;
}

QString TFormLadenProgrammstart::MemoText() const
{
    return FUi->MemoStatus->toPlainText();
}

#include "moc_tformladenprogrammstart.cpp"
