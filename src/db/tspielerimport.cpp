/*
 * Merges a federation's player file into the register held in memory and in the central database,
 * and carries out the later corrections by hand. An import matches each file player against the
 * register and then writes him, sets him aside as a conflict or leaves him. Outside the import, a
 * change is made on a detached copy, the copy is written, and only after success does the register
 * player take its fields, so a refused write leaves memory as it was. Conflicts point into the
 * loaded register, so both are replaced together.
 */
#include "db/tspielerimport.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

#include "db/idatenbankkorunden.h"
#include "db/ispielerregisterdatenbank.h"
#include "db/tpostgresqldatenbank.h"
#include "model/ports/iladefortschrittport.h"
#include "model/tspieler.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTspielerimport = QStringLiteral("TSpielerImport");

QString FortschrittText(qsizetype aPosition, qsizetype aAnzahl)
{
    return QStringLiteral("%1 von %2 Spielern importiert/aktualisiert").arg(aPosition).arg(aAnzahl);
}

} // namespace

TSpielerImport::TSpielerImport(ISpielerRegisterDatenbank& aRegister, IDatenbankKORunden& aKORunden,
                               TDatenbank& aDatenbank)
    : FDB(aRegister), FKORunden(aKORunden), FDatenbank(aDatenbank)
{
}

TSpielerImport::~TSpielerImport() = default;

std::unique_ptr<TSpieler> TSpielerImport::Kopie(const TSpieler& aSpieler)
{
    // Starts from a default player, so whatever KopiereRegisterfelder does not carry over keeps
    // its default value in the copy.
    auto kopie = std::make_unique<TSpieler>();
    KopiereRegisterfelder(aSpieler, *kopie);
    return kopie;
}

std::unique_ptr<TSpielerImport> TSpielerImport::AufGDatenbank()
{
    TPostgreSQLDatenbank* db = GDatenbank();
    if (!db)
        return nullptr;
    // The one database object serves all three roles. The importer keeps references and does not
    // own it, so it has to outlive the importer.
    return std::make_unique<TSpielerImport>(*db, *db, *db);
}

void TSpielerImport::LadeRegister(ILadeFortschrittPort* aFortschritt)
{
    // Each conflict holds a plain pointer to a player of the register being replaced, so the
    // conflicts have to go first.
    FKonflikte.clear();
    TSpielerListeSNr velmo;
    TSpielerListeSNr itsf;
    FRegister = TSpielerRegister(FDB.LadeSpielerListe_Neu(velmo, itsf, aFortschritt));
}

bool TSpielerImport::Wiederverbinden()
{
    // Each new connection to a silent host waits for the client's bound; the write is refused
    // at once instead.
    if (const auto* zentral = dynamic_cast<const TPostgreSQLDatenbank*>(&FDatenbank); zentral && zentral->Unterbrochen())
        return false;
    if (FDatenbank.GetDBError())
        FDatenbank.CheckConnection();
    // The error state is read again here, so the answer reflects whether the reconnection worked.
    return !FDatenbank.GetDBError();
}

tl::expected<TImportBilanz, QString> TSpielerImport::Importiere(TSpielerdateiArt aArt, const QString& aDateiname,
                                                                ILadeFortschrittPort* aFortschritt,
                                                                const std::atomic<bool>* aAbbruch)
{
    TImportBilanz bilanz;
    // A directory counts as missing too. The caller gets a tally of zeros, not an error.
    if (!QFileInfo(aDateiname).isFile())
        return bilanz;
    auto geladen = LadeSpielerdatei(aArt, aDateiname, aFortschritt);
    if (!geladen)
        return tl::make_unexpected(geladen.error());
    std::vector<std::unique_ptr<TSpieler>> spieler = geladen->Entnehmen();
    const qsizetype n = static_cast<qsizetype>(spieler.size());
    bilanz.Geladen = static_cast<int>(n);

    // Register players may have been changed in place since the last import, by corrections or
    // resolved conflicts, so this comes before the lookups of the loop.
    FRegister.Indizieren();
    if (aFortschritt)
        aFortschritt->SetzeFortschritt(0, static_cast<int>(n), 0);

    // After a failed write the next one first reconnects; once that fails too, the rest of the
    // file is not held up by further attempts (the database layer refuses and logs each write).
    bool verbindbar = true;
    // Raises exactly one counter per call. Once verbindbar is false it stays false for this file:
    // if write 3 breaks the connection and the reconnection before write 4 fails, write 4 and the
    // later ones go straight to UpdateSpieler_Neu.
    const auto schreibe = [this, &bilanz, &verbindbar](TSpieler& aSpieler, bool aNeu) {
        if (verbindbar)
            verbindbar = Wiederverbinden();
        if (!FDB.UpdateSpieler_Neu(aSpieler)) {
            ++bilanz.Fehlgeschlagen;
            return false;
        }
        ++(aNeu ? bilanz.Neu : bilanz.Aktualisiert);
        return true;
    };

    for (qsizetype i = 0; i < n; ++i) {
        // Leaves the loop instead of returning, so the tally of what was already written is still
        // logged and returned. Stopped at i = 3, players 0 to 2 have been handled.
        if (aAbbruch && aAbbruch->load()) {
            getDefaultLogger()->warn(kModulTspielerimport, QStringLiteral("Import %1 nach %2 von %3 Spielern abgebrochen")
                                                              .arg(aDateiname)
                                                              .arg(i)
                                                              .arg(n));
            break;
        }
        // A reference to the slot, because a conflict or a new player moves the object out of it.
        // After such a move datei is null and must not be used further down.
        std::unique_ptr<TSpieler>& datei = spieler[static_cast<std::size_t>(i)];
        const bool wohlgeformt = IstWohlgeformteSpielernummer(aArt, datei->Spielernummer());
        TSpieler* db = FRegister.Finde(*datei, wohlgeformt);
        if (!db && datei->ID() != -1) {
            // The file's id is no licence to overwrite: it only names whom to compare with.
            db = FRegister.SucheID(datei->ID());
            if (!db)
                datei->SetID(-1);
        }
        if (db) {
            switch (VergleicheSpieler(*datei, *db)) {
            case VergleichSchreiben:
                // The id and the kept register fields have to be in place before the write, since
                // the same object is afterwards copied over the register player.
                datei->SetID(db->ID());
                BehalteRegisterfelder(*datei, *db);
                // The register in memory follows what was written, so that a later correction
                // in the list does not send the old values back.
                if (schreibe(*datei, false))
                    KopiereRegisterfelder(*datei, *db);
                break;
            case VergleichKonflikt:
                // The conflict owns the file player, while db still belongs to the register.
                // Nothing is written until someone resolves it.
                FKonflikte.push_back(std::make_unique<TUpdateKonflikt>(TUpdateKonflikt{std::move(datei), db}));
                ++bilanz.Konflikte;
                break;
            default:
                ++bilanz.Unveraendert;
                break;
            }
        } else {
            datei->SetID(-1);
            // A new player joins the register in memory, so that a second import of the same
            // file finds him instead of creating him again.
            if (schreibe(*datei, true))
                FRegister.Aufnehmen(std::move(datei));
        }
        // The position counts every player handled, whatever the outcome, so a conflict or a
        // failed write moves it as well.
        if (aFortschritt) {
            aFortschritt->SetzeFortschritt(0, static_cast<int>(n), static_cast<int>(i + 1));
            aFortschritt->SetzeStatus(FortschrittText(i + 1, n));
            aFortschritt->Verarbeiten();
        }
    }
    if (aFortschritt) {
        aFortschritt->SetzeFortschritt(0, static_cast<int>(n), static_cast<int>(n));
        aFortschritt->SetzeStatus(FortschrittText(n, n));
    }
    // After a full run the five outcomes add up to the number loaded, for example 60 updated + 5
    // new + 3 conflicts + 30 unchanged + 2 failed = 100. After a stop they add up to less.
    getDefaultLogger()->info(kModulTspielerimport, QStringLiteral("Import %1: %2 geladen, %3 aktualisiert, %4 neu, %5 Konflikte, "
                                                    "%6 unverändert, %7 nicht gespeichert")
                                         .arg(aDateiname)
                                         .arg(bilanz.Geladen)
                                         .arg(bilanz.Aktualisiert)
                                         .arg(bilanz.Neu)
                                         .arg(bilanz.Konflikte)
                                         .arg(bilanz.Unveraendert)
                                         .arg(bilanz.Fehlgeschlagen));
    return bilanz;
}

TSchreibErgebnis TSpielerImport::LoeseKonflikt(const TUpdateKonflikt* aKonflikt, const TSpieler& aDateiWerte,
                                               const TKonfliktAuswahl& aAuswahl)
{
    const std::unique_ptr<TSpieler> kopie = KonfliktKopie(aKonflikt, aDateiWerte, aAuswahl);
    if (!kopie)
        return TSchreibErgebnis::Unveraendert;
    if (!Schreibe(*kopie))
        return TSchreibErgebnis::Fehlgeschlagen;
    // Frees the conflict, so aKonflikt dangles from here on, and so does aDateiWerte if it refers
    // to the conflict's own file player.
    KonfliktGeloest(aKonflikt, *kopie);
    return TSchreibErgebnis::Geschrieben;
}

std::unique_ptr<TSpieler> TSpielerImport::KonfliktKopie(const TUpdateKonflikt* aKonflikt, const TSpieler& aDateiWerte,
                                                        const TKonfliktAuswahl& aAuswahl) const
{
    // The pointer is only compared with the open conflicts, not followed, so one that has already
    // left the list ends in nullptr.
    const auto it = std::find_if(FKonflikte.begin(), FKonflikte.end(),
                                 [aKonflikt](const auto& k) { return k.get() == aKonflikt; });
    if (it == FKonflikte.end() || !(*it)->spieler_db)
        return nullptr;
    // Copies the register player as he is now, so corrections made since the import are kept in
    // the rows not ticked.
    std::unique_ptr<TSpieler> kopie = Kopie(*(*it)->spieler_db);
    if (!UebernimmKonfliktFelder(*kopie, aDateiWerte, aAuswahl))
        return nullptr;
    return kopie;
}

bool TSpielerImport::Schreibe(TSpieler& aKopie)
{
    // The answer is not needed: the write is tried either way and its own result goes to the
    // caller.
    Wiederverbinden();
    return FDB.UpdateSpieler_Neu(aKopie);
}

void TSpielerImport::KonfliktGeloest(const TUpdateKonflikt* aKonflikt, const TSpieler& aKopie)
{
    // Searched again because the list may have changed while the write ran. If the conflict is
    // gone, memory is left alone.
    const auto it = std::find_if(FKonflikte.begin(), FKonflikte.end(),
                                 [aKonflikt](const auto& k) { return k.get() == aKonflikt; });
    if (it == FKonflikte.end() || !(*it)->spieler_db)
        return;
    // Has to come before the erase, because the register player is reached through the conflict.
    // He himself stays in the register.
    KopiereRegisterfelder(aKopie, *(*it)->spieler_db);
    FKonflikte.erase(it);
}

TSchreibErgebnis TSpielerImport::AendereSpieler(TSpieler& aSpieler, const std::function<bool(TSpieler&)>& aAenderung)
{
    std::unique_ptr<TSpieler> kopie = Kopie(aSpieler);
    if (!aAenderung(*kopie))
        return TSchreibErgebnis::Unveraendert;
    // Set after aAenderung has run, so this time replaces any the change itself put there.
    kopie->SetDBTimestamp(QDateTime::currentDateTime());
    Wiederverbinden();
    if (!FDB.UpdateSpieler_Neu(*kopie))
        return TSchreibErgebnis::Fehlgeschlagen;
    KopiereRegisterfelder(*kopie, aSpieler);
    return TSchreibErgebnis::Geschrieben;
}

bool TSpielerImport::UebernimmTemporaerenSpieler(TSpieler& aSpieler)
{
    // A player who is already regular is refused without a write, so a second call answers false.
    if (!aSpieler.Temporaer())
        return false;
    const std::unique_ptr<TSpieler> kopie = Kopie(aSpieler);
    if (!SchreibeTemporaeren(*kopie))
        return false;
    TemporaererUebernommen(aSpieler, *kopie);
    return true;
}

bool TSpielerImport::SchreibeTemporaeren(TSpieler& aKopie)
{
    Wiederverbinden();
    return FKORunden.TempSpielerUebernehmen(aKopie);
}

void TSpielerImport::TemporaererUebernommen(TSpieler& aSpieler, const TSpieler& aKopie)
{
    KopiereRegisterfelder(aKopie, aSpieler);
    // Cleared after the copying, so the player ends up regular whatever the copied fields bring
    // along.
    aSpieler.SetTemporaer(false);
}
