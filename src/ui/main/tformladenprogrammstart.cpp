#include "ui/main/tformladenprogrammstart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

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
    explicit TArbeitsende(std::function<void()> aPause, bool& aFertig) : FPause(std::move(aPause)), FFertig(aFertig)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TArbeitsende()
    {
        // The pause first: giving the window its own cursor back (loading it) is not the work's.
        if (!FWeiter) {
            FFertig = true;
            FPause();
        }
        QApplication::restoreOverrideCursor();
    }
    TArbeitsende(const TArbeitsende&) = delete;
    TArbeitsende& operator=(const TArbeitsende&) = delete;
    // The work goes on on another thread; its answer arms the timer.
    void Weiter() { FWeiter = true; }

private:
    std::function<void()> FPause;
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

// Runs aSchritt; the text of an exception it raised, empty when none.
QString Fehlertext(const std::function<void()>& aSchritt)
{
    try {
        aSchritt();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
    return {};
}

// What a step on another thread tells the window, kept until the window may write it.
class TFortschrittPuffer : public ILadeFortschrittPort
{
public:
    void SetzeStatus(const QString& aText) override
    {
        FAufrufe.push_back([aText](ILadeFortschrittPort& aZiel) { aZiel.SetzeStatus(aText); });
    }
    void MemoZeile(const QString& aZeile) override
    {
        FAufrufe.push_back([aZeile](ILadeFortschrittPort& aZiel) { aZiel.MemoZeile(aZeile); });
    }
    void SetzeFortschritt(int aMinimum, int aMaximum, int aPosition) override
    {
        FAufrufe.push_back([=](ILadeFortschrittPort& aZiel) { aZiel.SetzeFortschritt(aMinimum, aMaximum, aPosition); });
    }
    void Verarbeiten() override {}
    // Everything so far, in its order, to aZiel.
    void Weitergeben(ILadeFortschrittPort& aZiel)
    {
        for (const auto& aufruf : std::exchange(FAufrufe, {}))
            aufruf(aZiel);
    }

private:
    std::vector<std::function<void(ILadeFortschrittPort&)>> FAufrufe;
};

struct TProgrammstartAntwort
{
    bool Verbunden = false;
    // The window's work ended before it let the connecting thread go on: nothing to take.
    bool Abgebrochen = false;
    std::shared_ptr<TVerbindungstestArbeit> Arbeit;
    QString Fehler;
};

QString Versionslabel(const QString& aText)
{
    return aText.leftJustified(26, QLatin1Char(' '));
}

} // namespace

// The program start's local part of the register update, read on the window's thread while
// the connect runs and handed to the connecting thread once both are done; it also holds that
// thread until the window has written the lines that come before the connect's.
struct TFormLadenProgrammstart::TProgrammstartTor
{
    void Setze(std::shared_ptr<TVerbindungstestArbeit> aArbeit, const QString& aFehler)
    {
        const std::lock_guard<std::mutex> sperre(FSperre);
        FArbeit = std::move(aArbeit);
        FFehler = aFehler;
        FGesetzt = true;
        FBereit.notify_all();
    }
    // The window's work ended another way: the thread takes nothing and tells nothing.
    void Abbrechen()
    {
        const std::lock_guard<std::mutex> sperre(FSperre);
        if (FGesetzt)
            return;
        FAbgebrochen = true;
        FGesetzt = true;
        FBereit.notify_all();
    }
    // Waits until Setze or Abbrechen ran; the work, or nullptr with the reason in aFehler.
    std::shared_ptr<TVerbindungstestArbeit> Warte(QString& aFehler, bool& aAbgebrochen)
    {
        std::unique_lock<std::mutex> sperre(FSperre);
        FBereit.wait(sperre, [this] { return FGesetzt; });
        aFehler = FFehler;
        aAbgebrochen = FAbgebrochen;
        return FArbeit;
    }
    // The memo lines of the preparation, written after the connect's. Filled before Setze.
    QStringList Zeilen;

private:
    std::mutex FSperre;
    std::condition_variable FBereit;
    bool FGesetzt = false;
    bool FAbgebrochen = false;
    std::shared_ptr<TVerbindungstestArbeit> FArbeit;
    QString FFehler;
};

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
    // A coarse timer may end a 2-s pause up to 100 ms late, and the program's start waits for it.
    FTimer1->setTimerType(Qt::PreciseTimer);
    FTimer1->setInterval(SchliessPauseMs);
    connect(FTimer1, &QTimer::timeout, this, &TFormLadenProgrammstart::PauseVorbei);
}

TFormLadenProgrammstart::~TFormLadenProgrammstart()
{
    // A connecting thread that still waits for this window's lines takes nothing.
    if (FTor)
        FTor->Abbrechen();
    if (FSpielerlisteOffen)
        QApplication::restoreOverrideCursor();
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
}

TFormLadenProgrammstart::TPruefLaeufe TFormLadenProgrammstart::StartePruefungen(const std::array<TPruefung, 4>& aPruefungen)
{
    TPruefLaeufe laeufe;
    IProgrammstartDienste* dienste = FDienste;
    for (std::size_t i = 0; i < aPruefungen.size(); ++i) {
        const TPruefung p = aPruefungen[i];
        laeufe[i] = std::async(std::launch::async,
                               [dienste, p] { return dienste->Pruefe(p.Host, p.Port, PruefWartezeitMs); })
                        .share();
    }
    return laeufe;
}

void TFormLadenProgrammstart::PruefeOnlineverbindungen()
{
    const std::array<TPruefung, 4> pruefungen = Pruefungen();
    PruefeOnlineverbindungen(pruefungen, StartePruefungen(pruefungen));
}

void TFormLadenProgrammstart::PruefeOnlineverbindungen(const std::array<TPruefung, 4>& aPruefungen, TPruefLaeufe aLaeufe)
{
    MemoZeile(QStringLiteral("Onlineverbindung testen"));
    const std::array<TPruefung, 4>& pruefungen = aPruefungen;
    TPruefLaeufe& laeufe = aLaeufe;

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
    // Checks that answer at once (a host nearby) are written before the window first paints:
    // that paint then falls into the closing pause, and no line waits for it.
    const auto frist = std::chrono::steady_clock::now() + std::chrono::milliseconds(SofortMs);
    for (const auto& lauf : laeufe)
        if (lauf.wait_until(frist) != std::future_status::ready)
            break;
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
    // And that any server may take the password when its certificate goes unchecked.
    if (daten->Einstellungen().DatenbankUngeprueft())
        MemoZeile(pruefungen[3].Label
                  + QStringLiteral("Server ohne Zertifikatsprüfung erlaubt (Einstellung ServerUngeprueftErlauben)"));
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
        TArbeitsende ende([this] { PauseBeginnt(); }, FArbeitFertig);
        if (daten && FModus == ModusProgrammstart) {
            // The checks wait on the network while the version lines are painted.
            const std::array<TPruefung, 4> pruefungen = Pruefungen();
            TPruefLaeufe laeufe = StartePruefungen(pruefungen);
            FDatenbankPruefung = laeufe[3];
            // A connecting thread started early never waits for lines that do not come.
            auto tor = qScopeGuard([this] {
                if (FTor)
                    FTor->Abbrechen();
            });
            // With the access data the connect begins as soon as the database host has answered
            // (its flag is already on then), beside the version lines, the window's painting and
            // the slower checks.
            if (daten->Zugangsdaten().DatenbankZugangsdaten() && daten->MitDatenbank())
                ProgrammstartVerbindungStarten(FDatenbankPruefung);
            Versionszeilen();
            PruefeOnlineverbindungen(pruefungen, std::move(laeufe));
            if (daten->DBServerOnline() && daten->Zugangsdaten().DatenbankZugangsdaten()) {
                // Already on when the connect began early (its thread reads it).
                if (!daten->MitDatenbank())
                    daten->SetMitDatenbank(true);
                // The player lists wait for the central database's changes: they follow its answer.
                // The closing pause runs meanwhile; the window closes once both have ended.
                FZentralOffen = true;
                ProgrammstartVerbinden();
                // The local part follows on this thread and lets the connecting thread go on.
                tor.dismiss();
            } else {
                Warnung();
                ProgrammstartSpielerlisten();
            }
        } else if (daten && FModus == ModusSpielerregister) {
            if (daten->MitDatenbank()) {
                SpielerregisterStarten();
                ende.Weiter();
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
    // The work ends with the central database's answer and the player lists.
    if (FSpielerlisteOffen || FZentralOffen)
        FArbeitFertig = false;
    if (log->isTrace())
        log->trace(kModulTformladenprogrammstart, QStringLiteral("Funktion FormActivate wird beendet."), NXLCAT_STARTUP);
}

void TFormLadenProgrammstart::SpielerlisteLaden()
{
    FDienste->LadeSpielerListe(*this);
    Verarbeiten();
    MemoZeile(QString());
    MemoZeile(Versionslabel(QStringLiteral("Lokale SpielerDB-Version:")) + FDienste->LokaleSpielerDBVersion());
}

void TFormLadenProgrammstart::SpielerlisteUebernehmen()
{
    if (!FSpielerlisteOffen)
        return;
    // However the load ends (a failing service goes on to the application's handler), the
    // window closes after its pause.
    struct TEnde {
        TFormLadenProgrammstart* Fenster;
        ~TEnde()
        {
            QApplication::restoreOverrideCursor();
            Fenster->FSpielerlisteOffen = false;
            Fenster->SchliessenWennFertig();
        }
    } ende{this};
    SpielerlisteLaden();
}

void TFormLadenProgrammstart::SetInDerPause(std::function<void()> aArbeit)
{
    FInDerPause = std::move(aArbeit);
}

void TFormLadenProgrammstart::SchliessenWennFertig()
{
    if (FSpielerlisteOffen || FZentralOffen)
        return;
    FArbeitFertig = true;
    if (FPauseVorbei)
        accept();
}

void TFormLadenProgrammstart::PauseBeginnt()
{
    FPauseBegonnen = true;
    FTimer1->start();
    if (!FInDerPause)
        return;
    // Once the window has shown its last lines: it stands still for the pause anyway.
    QTimer::singleShot(0, this, [this, arbeit = std::exchange(FInDerPause, {})] {
        Verarbeiten();
        arbeit();
    });
}

void TFormLadenProgrammstart::PauseVorbei()
{
    if (FSpielerlisteOffen || FZentralOffen)
        FPauseVorbei = true;
    else
        accept();
}

void TFormLadenProgrammstart::reject()
{
    if (FVerbindungstest.Laeuft() || FSpielerlisteOffen || FZentralOffen)
        return;
    QDialog::reject();
}

void TFormLadenProgrammstart::ProgrammstartVerbindungStarten(const std::shared_future<TErreichbarkeit>& aDatenbank)
{
    if (FTor)
        return;
    FTor = std::make_shared<TProgrammstartTor>();
    auto weiterleitung = std::make_shared<TFortschrittWeiterleitung>(this, this);
    IProgrammstartDienste* dienste = FDienste;
    // The register's changes and the users are read on the thread that connected: a thread of
    // their own would open a second connection (log-in and TLS once more) before the pause.
    FVerbindungstest.Starte<TProgrammstartAntwort>(
        QStringLiteral("Programmstart"), this,
        [dienste, halter = FEigeneDienste, weiterleitung, tor = FTor, datenbank = aDatenbank]() -> TProgrammstartAntwort {
            TProgrammstartAntwort antwort;
            bool erreichbar = false;
            try {
                erreichbar = datenbank.valid() && datenbank.get().Erreichbar;
            } catch (...) {
                // The check's failure reaches the window with the other check lines.
            }
            if (!erreichbar) {
                antwort.Abgebrochen = true;
                return antwort;
            }
            // The connect may end before the window has written its check lines: its own lines
            // wait for them.
            TFortschrittPuffer puffer;
            antwort.Fehler = Fehlertext([&] { dienste->InitDB(puffer); });
            const TDaten* daten = Daten();
            const bool verbunden = antwort.Fehler.isEmpty() && daten && daten->DatenbankAktiv();
            QString fehler;
            std::shared_ptr<TVerbindungstestArbeit> arbeit = tor->Warte(fehler, antwort.Abgebrochen);
            if (antwort.Abgebrochen)
                return antwort;
            puffer.Weitergeben(*weiterleitung);
            if (!verbunden)
                return antwort;
            antwort.Verbunden = true;
            antwort.Arbeit = std::move(arbeit);
            antwort.Fehler = fehler;
            if (!antwort.Arbeit)
                return antwort;
            // The local register's lines follow the connect's, as they would had they been
            // written only after it.
            weiterleitung->SetzeStatus(QStringLiteral("Spielerdaten werden aus der Quib-Datenbank geladen ..."));
            for (const QString& zeile : tor->Zeilen)
                weiterleitung->MemoZeile(zeile);
            antwort.Fehler = Fehlertext([&] { dienste->VerbindungstestLaden(*antwort.Arbeit, *weiterleitung); });
            if (antwort.Fehler.isEmpty())
                antwort.Fehler = antwort.Arbeit->Fehler;
            return antwort;
        },
        [this, dienste](TProgrammstartAntwort aAntwort) {
            // However this answer ends, the window may close once it is taken.
            const auto zentralFertig = qScopeGuard([this] {
                if (std::exchange(FZentralOffen, false))
                    SchliessenWennFertig();
            });
            if (aAntwort.Abgebrochen)
                return;
            if (!aAntwort.Verbunden) {
                // A failed connect has written its lines; the steps that need the connection go.
                if (!aAntwort.Fehler.isEmpty())
                    MemoZeile(PruefLabel(QStringLiteral("Quib-Datenbank")) + aAntwort.Fehler);
            } else if (!aAntwort.Arbeit) {
                MemoZeile(aAntwort.Fehler);
            } else if (aAntwort.Fehler.isEmpty()) {
                const QString fehler =
                    Fehlertext([&] { dienste->VerbindungstestUebernehmen(*aAntwort.Arbeit, Fortschritt()); });
                if (!fehler.isEmpty())
                    MemoZeile(fehler);
            } else {
                MemoZeile(PruefLabel(QStringLiteral("Quib-Datenbank")) + aAntwort.Fehler);
                Warnung();
            }
            ProgrammstartAbschliessen();
        });
}

void TFormLadenProgrammstart::ProgrammstartVerbinden()
{
    // A central database host that has gone silent holds only the thread that connects.
    Wartet(true);
    SetzeStatus(QStringLiteral("Verbindung zur Quib-Datenbank wird hergestellt ..."));
    ProgrammstartVerbindungStarten(FDatenbankPruefung);
    // What the update needs of the local register is read on this thread while the other one
    // connects, once the closing pause has begun: the window stands still then anyway. Its lines
    // wait for the connect's; it is unused when the connect fails. Should the window go first,
    // it lets the connecting thread go without it.
    QTimer::singleShot(0, this, [this, tor = FTor] {
        // The window shows its lines first.
        Verarbeiten();
        TStartFortschritt sammeln;
        sammeln.Memo = [tor](const QString& aZeile) { tor->Zeilen << aZeile; };
        std::shared_ptr<TVerbindungstestArbeit> arbeit;
        const QString fehler = Fehlertext([&] {
            arbeit = FDienste->VerbindungstestVorbereiten(false, Daten()->Einstellungen().MitSpielerDatenbank(), sammeln);
        });
        tor->Setze(std::move(arbeit), fehler);
    });
}

void TFormLadenProgrammstart::ProgrammstartSpielerlisten()
{
    // The register has been read on a thread of its own since the start: the closing pause
    // runs while that read ends, and the window closes once the players are in.
    const QPointer<TFormLadenProgrammstart> fenster(this);
    FSpielerlisteOffen = FDienste->NachSpielerVorladen([fenster] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [fenster] {
                if (fenster)
                    fenster->SpielerlisteUebernehmen();
            },
            Qt::QueuedConnection);
    });
    if (FSpielerlisteOffen)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        SpielerlisteLaden();
}

void TFormLadenProgrammstart::ProgrammstartAbschliessen()
{
    SetzeStatus(QString());
    Wartet(false);
    // Nothing may leave this answer by an exception: the event loop would carry it away and
    // the window would never close.
    const QString fehler = Fehlertext([this] { ProgrammstartSpielerlisten(); });
    if (!fehler.isEmpty()) {
        getDefaultLogger()->error(kModulTformladenprogrammstart, fehler, NXLCAT_STARTUP);
        MemoZeile(fehler);
    }
    // The pause began with the check lines; without it (nothing else starts this step) it
    // begins now.
    FArbeitFertig = !FSpielerlisteOffen && !FZentralOffen;
    if (!FPauseBegonnen)
        PauseBeginnt();
}

void TFormLadenProgrammstart::VerbindungstestStarten()
{
    // The central database may have gone silent: the window only waits for the answer.
    Wartet(true);
    SetzeStatus(QStringLiteral("Verbindung zur Quib-Datenbank wird geprüft ..."));
    std::shared_ptr<TVerbindungstestArbeit> arbeit =
        FDienste->VerbindungstestVorbereiten(!FDienste->ZentraleDatenbankVorhanden(), true, Fortschritt());
    auto weiterleitung = std::make_shared<TFortschrittWeiterleitung>(this, this);
    IProgrammstartDienste* dienste = FDienste;
    FVerbindungstest.Starte<QString>(
        QStringLiteral("Verbindungstest"), this,
        [dienste, halter = FEigeneDienste, arbeit, weiterleitung]() -> QString {
            const QString fehler = Fehlertext([&] { dienste->VerbindungstestLaden(*arbeit, *weiterleitung); });
            return fehler.isEmpty() ? arbeit->Fehler : fehler;
        },
        [this, dienste, arbeit](QString aFehler) {
            if (aFehler.isEmpty()) {
                dienste->VerbindungstestUebernehmen(*arbeit, Fortschritt());
            } else {
                MemoZeile(PruefLabel(QStringLiteral("Quib-Datenbank")) + aFehler);
                Warnung();
            }
            SetzeStatus(QString());
            Wartet(false);
            FArbeitFertig = true;
            PauseBeginnt();
        });
}

void TFormLadenProgrammstart::SpielerregisterStarten()
{
    // The central register is read on a thread of its own; the local register takes it here.
    setCursor(Qt::BusyCursor);
    const QString wartend = QStringLiteral("Spielerdaten werden aus der Quib-Datenbank geladen ...");
    SetzeStatus(wartend);
    FUi->ProgressBar->setRange(0, 0);
    std::shared_ptr<TSpielerregisterArbeit> arbeit = std::make_shared<TSpielerregisterArbeit>();
    // With a central database object the hub's connection check only reads its state here;
    // without one, creating it connects, and that is left to the thread.
    arbeit->Verbinden = !FDienste->ZentraleDatenbankVorhanden();
    if (!arbeit->Verbinden)
        FDienste->InitDB(*this);
    auto weiterleitung = std::make_shared<TFortschrittWeiterleitung>(this, this);
    IProgrammstartDienste* dienste = FDienste;
    FVerbindungstest.Starte<QString>(
        QStringLiteral("Spielerregister"), this,
        [dienste, halter = FEigeneDienste, arbeit, weiterleitung]() -> QString {
            const QString fehler = Fehlertext([&] { dienste->SpielerregisterLaden(*arbeit, *weiterleitung); });
            return fehler.isEmpty() ? arbeit->Fehler : fehler;
        },
        [this, dienste, arbeit, wartend](QString aFehler) {
            if (aFehler.isEmpty()) {
                dienste->SpielerregisterUebernehmen(*arbeit, *this);
            } else {
                MemoZeile(PruefLabel(QStringLiteral("Quib-Datenbank")) + aFehler);
                Warnung();
            }
            // The loader's own last line stays; the waiting text goes.
            if (FUi->LblStatus->text() == MeldungUebersetzen(wartend, FUebersetzer.Sprache()))
                SetzeStatus(QString());
            if (FUi->ProgressBar->maximum() == 0)
                FUi->ProgressBar->setRange(0, 1);
            unsetCursor();
            FArbeitFertig = true;
            PauseBeginnt();
        });
}

void TFormLadenProgrammstart::Wartet(bool aWartet)
{
    if (aWartet) {
        setCursor(Qt::BusyCursor);
        // A bar without range runs to and fro: something goes on, how long is unknown.
        SetzeFortschritt(0, 0, 0);
        return;
    }
    unsetCursor();
    // A bar the answer's steps gave no range of their own comes to rest.
    if (FUi->ProgressBar->maximum() == 0)
        SetzeFortschritt(0, 1, 0);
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
