// The data hub's players and its part of the database: look-ups with the central database as
// the last resort, registering new players, and the life of the central database objects.

#include "model/tdaten.h"

#include <algorithm>
#include <optional>

#include "model/idstext.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tzugangsdaten.h"
#include "utility/erreichbarkeit.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTdatenspieler = QStringLiteral("TDaten");

// PostgreSQL's port when the access data name none.
constexpr int kStandardPort = 5432;

// Players copied into the local register per batch: one commit each, and other writers of the
// register wait no longer than one batch takes.
constexpr std::size_t kSpielerJeStapel = 5000;

bool HatTemporaereID(const TSpieler& aSpieler, qint64 aSpielerID)
{
    const std::vector<qint64>& ids = aSpieler.TemporaerIDs();
    return std::find(ids.begin(), ids.end(), aSpielerID) != ids.end();
}

// A player the central register has just created: it keeps the id it had while only local as
// an earlier one, is online and no longer temporary, and the register's row, found under the
// earlier id, is re-keyed to the central id and number. Otherwise the next start would find
// the row still temporary and create the player centrally again.
void ZentralAngelegt(ILokalesSpielerRegister* aRegister, TSpieler& aSpieler, qint64 aAlteID)
{
    if (aAlteID != aSpieler.ID() && !HatTemporaereID(aSpieler, aAlteID)) {
        std::vector<qint64> ids = aSpieler.TemporaerIDs();
        ids.push_back(aAlteID);
        aSpieler.SetTemporaerIDs(std::move(ids));
    }
    aSpieler.SetOnline(true);
    aSpieler.SetTemporaer(false);
    if (!aRegister)
        return;
    aRegister->UpdateSpieler(aSpieler);
    aRegister->UpdateSpielernummer(aSpieler.ID(), aSpieler.Spielernummer(), true);
}

} // namespace

TSpieler* TDaten::AddSpieler(std::unique_ptr<TSpieler> aSpieler)
{
    if (!aSpieler)
        return nullptr;
    const auto vorhanden = FSpielerListe.find(aSpieler->ID());
    if (vorhanden != FSpielerListe.end())
        return vorhanden->second.get();
    TSpieler* spieler = aSpieler.get();
    FSpielerListe.emplace(spieler->ID(), std::move(aSpieler));
    if (!spieler->Spielernummer().isEmpty())
        FSpielerListe_SNr.insert(spieler->Spielernummer(), spieler);
    IndiziereTemporaereIDs(spieler);
    return spieler;
}

void TDaten::IndiziereTemporaereIDs(TSpieler* aSpieler)
{
    for (const qint64 id : aSpieler->TemporaerIDs())
        FTemporaereIDs[id] = aSpieler;
}

void TDaten::SpielernummerGeaendert(TSpieler* aSpieler, const QString& aAlteNummer)
{
    if (!aSpieler || aAlteNummer == aSpieler->Spielernummer())
        return;
    const auto alt = FSpielerListe_SNr.find(aAlteNummer);
    if (alt == FSpielerListe_SNr.end() || alt.value() != aSpieler)
        return;
    FSpielerListe_SNr.erase(alt);
    if (!aSpieler->Spielernummer().isEmpty())
        FSpielerListe_SNr.insert(aSpieler->Spielernummer(), aSpieler);
}

TSpieler* TDaten::BehalteNichtIndiziert(std::unique_ptr<TSpieler> aSpieler)
{
    FNichtIndizierteSpieler.push_back(std::move(aSpieler));
    return FNichtIndizierteSpieler.back().get();
}

TSpieler* TDaten::BekannterSpieler(qint64 aSpielerID) const
{
    const auto gefunden = FSpielerListe.find(aSpielerID);
    if (gefunden != FSpielerListe.end())
        return gefunden->second.get();
    // An entry is checked against the player: a player whose ids changed is not found stale.
    const auto temporaer = FTemporaereIDs.find(aSpielerID);
    if (temporaer != FTemporaereIDs.end() && HatTemporaereID(*temporaer->second, aSpielerID))
        return temporaer->second;
    return nullptr;
}

TSpieler* TDaten::GetSpielerByID(qint64 aSpielerID)
{
    if (TSpieler* bekannt = BekannterSpieler(aSpielerID))
        return bekannt;
    if (!FDBServerOnline || FEinstellungen->OstrabelEdition())
        return nullptr;
    IDatenbankAnbindung* anbindung = DatenbankAnbindung();
    IZentralesSpielerRegister* zentral = anbindung ? anbindung->ZentraleDatenbank() : nullptr;
    if (!zentral)
        return nullptr;
    return ZentralenSpielerAufnehmen(aSpielerID, zentral->GetSpielerByID(aSpielerID));
}

TSpieler* TDaten::ZentralenSpielerAufnehmen(qint64 aSpielerID, std::unique_ptr<TSpieler> aSpieler)
{
    if (TSpieler* bekannt = BekannterSpieler(aSpielerID))
        return bekannt;
    std::unique_ptr<TSpieler> spieler = std::move(aSpieler);
    if (!spieler)
        return nullptr;

    if (spieler->ID() != aSpielerID && FLokalesRegister) {
        // The central database answered under the player's current id: a register that knows
        // that id has the player already.
        if (std::unique_ptr<TSpieler> lokal = FLokalesRegister->GetSpielerByID(spieler->ID()))
            return BehalteNichtIndiziert(std::move(lokal));
    }
    if (!FLokalesRegister || !FLokalesRegister->SpielerAnlegen(*spieler, true))
        return BehalteNichtIndiziert(std::move(spieler));
    return AddSpieler(std::move(spieler));
}

TSpieler* TDaten::GetSpielerBySpielerNr(const QString& aSpielerNr) const
{
    return FSpielerListe_SNr.value(aSpielerNr, nullptr);
}

QString TDaten::GetNeueSpielernummer() const
{
    for (int zaehler = 1;; ++zaehler) {
        const QString nummer = QStringLiteral("ne-") + QStringLiteral("%1").arg(zaehler, 4, 10, QLatin1Char('0'));
        if (!FSpielerListe_SNr.contains(nummer))
            return nummer;
    }
}

qint64 TDaten::NeueLokaleSpielerID()
{
    // The id of a player created here is the wall-clock second read as UTC, as the register
    // expects. Two players of the same second (or of a restart within the same second) would
    // share it: the next free second is taken instead.
    const QDateTime jetzt = QDateTime::currentDateTime();
    const qint64 sekunden = QDateTime(jetzt.date(), jetzt.time(), Qt::UTC).toSecsSinceEpoch();
    qint64 id = std::max(sekunden, FLetzteLokaleSpielerID + 1);
    while (FSpielerListe.count(id) > 0 || (FLokalesRegister && FLokalesRegister->GetSpielerByID(id)))
        ++id;
    FLetzteLokaleSpielerID = id;
    return id;
}

TSpieler* TDaten::NeuenSpielerAnlegen(std::unique_ptr<TSpieler> aSpieler, qint64 aQuibID, bool aZentral)
{
    if (!aSpieler)
        return nullptr;
    if (aQuibID == -1)
        aSpieler->SetID(NeueLokaleSpielerID());

    bool angemeldet = false;
    if (FLokalesRegister) {
        const std::unique_ptr<TSpieler> bekannt = aQuibID == -1 ? nullptr : FLokalesRegister->GetSpielerByID(aQuibID);
        angemeldet = bekannt ? true : FLokalesRegister->SpielerAnlegen(*aSpieler, false);
    }
    TSpieler* spieler = AddSpieler(std::move(aSpieler));

    if (aZentral && angemeldet && MitDatenbank() && FDBServerOnline)
        SpielerZentralAnlegen(spieler);
    return spieler;
}

bool TDaten::NeuenSpielerVorbereiten(TSpieler& aSpieler)
{
    aSpieler.SetID(NeueLokaleSpielerID());
    IDatenbankAnbindung* anbindung = DatenbankAnbindung();
    return FLokalesRegister && MitDatenbank() && FDBServerOnline && anbindung && anbindung->ZentraleDatenbank();
}

TSpieler* TDaten::NeuenSpielerUebernehmen(std::unique_ptr<TSpieler> aSpieler, bool aAngelegt, qint64 aZentraleID,
                                          const QString& aZentraleNummer)
{
    if (!aSpieler)
        return nullptr;
    const qint64 lokaleID = aSpieler->ID();
    TSpieler* spieler = NeuenSpielerAnlegen(std::move(aSpieler), lokaleID, false);
    // Not created centrally: the register keeps the player as temporary, and the next update of
    // the local register creates it there.
    if (aAngelegt)
        SpielerZentralAngelegt(lokaleID, aZentraleID, aZentraleNummer);
    return spieler;
}

std::unique_ptr<TSpieler> TDaten::LiesLokalenSpieler(qint64 aSpielerID) const
{
    return FLokalesRegister ? FLokalesRegister->GetSpielerByID(aSpielerID) : nullptr;
}

std::vector<std::unique_ptr<TSpieler>> TDaten::SucheLokaleSpieler(const QString& aNachname,
                                                                  const QString& aVorname) const
{
    if (!FLokalesRegister)
        return {};
    return FLokalesRegister->SucheSpieler(aNachname, aVorname, QString());
}

void TDaten::SpielerZentralAnlegen(TSpieler* aSpieler)
{
    IDatenbankAnbindung* anbindung = DatenbankAnbindung();
    IZentralesSpielerRegister* zentral = anbindung ? anbindung->ZentraleDatenbank() : nullptr;
    if (!zentral)
        return;
    const QString alteNummer = aSpieler->Spielernummer();
    const qint64 alteID = aSpieler->ID();
    const bool angelegt = zentral->SpielerAnlegen(*aSpieler);
    if (angelegt && aSpieler->ID() != alteID) {
        // The central database gave the player its final id: the dictionary follows, and the
        // local id stays findable as one the player had while only local.
        const auto eintrag = FSpielerListe.find(alteID);
        if (eintrag != FSpielerListe.end() && eintrag->second.get() == aSpieler
            && FSpielerListe.count(aSpieler->ID()) == 0) {
            std::unique_ptr<TSpieler> besitz = std::move(eintrag->second);
            FSpielerListe.erase(eintrag);
            FSpielerListe.emplace(aSpieler->ID(), std::move(besitz));
        }
    }
    SpielernummerGeaendert(aSpieler, alteNummer);
    if (angelegt) {
        ZentralAngelegt(FLokalesRegister, *aSpieler, alteID);
        IndiziereTemporaereIDs(aSpieler);
    } else if (FLokalesRegister)
        FLokalesRegister->UpdateSpielernummer(aSpieler->ID(), aSpieler->Spielernummer(), false);
}

void TDaten::LadeSpielerListe(ILadeFortschrittPort* aFortschritt)
{
    if (FLokalesRegister) {
        FLokalesRegister->LadeSpielerListe(FSpielerListe, FSpielerListe_SNr, FEinstellungen->VerbandsVersion(),
                                           aFortschritt);
        FTemporaereIDs.clear();
        for (const auto& [id, spieler] : FSpielerListe)
            IndiziereTemporaereIDs(spieler.get());
    }
}

void TDaten::StarteSpielerVorladen()
{
    if (FLokalesRegister)
        FLokalesRegister->StarteVorladen(FEinstellungen->VerbandsVersion());
}

bool TDaten::NachSpielerVorladen(std::function<void()> aFertig)
{
    return FLokalesRegister && FLokalesRegister->NachVorladen(std::move(aFertig));
}

void TDaten::SyncLokaleSpielerdatenbank(const TSpielerListe& aSpielerliste)
{
    if (!FLokalesRegister)
        return;
    // Each write of its own would wait for the disk: the copy goes in batches.
    std::size_t imStapel = 0;
    std::optional<TRegisterStapel> stapel;
    for (const auto& [id, spieler] : aSpielerliste) {
        if (imStapel++ % kSpielerJeStapel == 0) {
            stapel.reset();
            stapel.emplace(FLokalesRegister);
        }
        FLokalesRegister->UpdateSpieler(*spieler);
    }
}

TZentralerSpielerAbgleich::TZentralerSpielerAbgleich() = default;
TZentralerSpielerAbgleich::~TZentralerSpielerAbgleich() = default;

void TZentralerSpielerAbgleich::Laden(IZentralesSpielerRegister& aZentral)
{
    Geaendert = aZentral.LadeAktualisierteSpieler(Ab);
    Angelegt.assign(Temporaer.size(), false);
    Vorher.clear();
    for (std::size_t i = 0; i < Temporaer.size(); ++i) {
        TSpieler& spieler = *Temporaer[i];
        Vorher.emplace_back(spieler.Spielernummer(), spieler.ID());
        Angelegt[i] = aZentral.SpielerAnlegen(spieler);
    }
    Geladen = true;
}

void TDaten::AktualisiereLokaleSpielerDB(const TStartFortschritt& aFortschritt)
{
    IDatenbankAnbindung* anbindung = DatenbankAnbindung();
    IZentralesSpielerRegister* zentral = anbindung ? anbindung->ZentraleDatenbank() : nullptr;
    if (!zentral)
        return;
    const std::shared_ptr<TZentralerSpielerAbgleich> abgleich = PlaneLokaleSpielerDB(aFortschritt);
    if (!abgleich)
        return;
    abgleich->Laden(*zentral);
    UebernehmeLokaleSpielerDB(*abgleich, aFortschritt);
}

std::shared_ptr<TZentralerSpielerAbgleich> TDaten::PlaneLokaleSpielerDB(const TStartFortschritt& aFortschritt)
{
    if (!FLokalesRegister)
        return nullptr;
    FLokalesRegister->CheckLokaleDBSchema();
    auto abgleich = std::make_shared<TZentralerSpielerAbgleich>();
    abgleich->Ab = FLokalesRegister->LetzteAktualisierung().addSecs(1);
    if (aFortschritt.Memo) {
        aFortschritt.Memo(QStringLiteral("Lokale SpielerDB-Datum:   ") + abgleich->Ab.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        aFortschritt.Memo(QString());
    }
    abgleich->Temporaer = FLokalesRegister->LadeTemporaereSpielerListe();
    return abgleich;
}

void TDaten::UebernehmeLokaleSpielerDB(TZentralerSpielerAbgleich& aAbgleich, const TStartFortschritt& aFortschritt)
{
    if (!FLokalesRegister || !aAbgleich.Geladen)
        return;
    const auto memo = [&aFortschritt](const QString& aZeile) {
        if (aFortschritt.Memo)
            aFortschritt.Memo(aZeile);
    };
    const auto status = [&aFortschritt](const QString& aText) {
        if (aFortschritt.Status)
            aFortschritt.Status(aText);
    };
    const auto fortschritt = [&aFortschritt](int aMaximum, int aPosition) {
        if (aFortschritt.Fortschritt)
            aFortschritt.Fortschritt(0, aMaximum, aPosition);
    };

    const std::vector<std::unique_ptr<TSpieler>>& geaendert = aAbgleich.Geaendert;
    const int anzahl = static_cast<int>(geaendert.size());
    memo(QStringLiteral("%1 neue/aktualisierte Spieler aus der Onlinedatenbank geladen.").arg(anzahl));
    QDateTime neueste = aAbgleich.Ab;
    if (anzahl > 0) {
        fortschritt(anzahl, 0);
        // Each write of its own would wait for the disk: the copy goes in batches.
        std::optional<TRegisterStapel> stapel;
        for (int i = 0; i < anzahl; ++i) {
            if (static_cast<std::size_t>(i) % kSpielerJeStapel == 0) {
                stapel.reset();
                stapel.emplace(FLokalesRegister);
            }
            const TSpieler& spieler = *geaendert[static_cast<std::size_t>(i)];
            FLokalesRegister->UpdateSpieler(spieler);
            if (spieler.DBTimestamp().isValid() && spieler.DBTimestamp() > neueste)
                neueste = spieler.DBTimestamp();
            const int erledigt = i + 1;
            if (erledigt % 10 == 0)
                fortschritt(anzahl, erledigt);
            if (erledigt % 50 == 0) {
                status(QStringLiteral("%1 von %2 Spielern in der lokalen Datenbank aktualisiert").arg(erledigt).arg(anzahl));
                if (aFortschritt.Verarbeiten)
                    aFortschritt.Verarbeiten();
            }
        }
        stapel.reset();
        fortschritt(anzahl, anzahl);
        status(QString());
        memo(QStringLiteral("%1 Spieler in der lokalen Datenbank aktualisiert").arg(anzahl));
    }

    memo(QStringLiteral("%1 neue Spieler in der lokalen Datenbank gefunden.").arg(aAbgleich.Temporaer.size()));
    for (std::size_t i = 0; i < aAbgleich.Temporaer.size() && i < aAbgleich.Angelegt.size(); ++i) {
        if (!aAbgleich.Angelegt[i])
            continue;
        TSpieler& spieler = *aAbgleich.Temporaer[i];
        const auto& [alteNummer, alteID] = aAbgleich.Vorher[i];
        // The player the dictionaries hold under the old number takes the new one.
        if (TSpieler* bekannt = GetSpielerBySpielerNr(alteNummer)) {
            bekannt->SetSpielernummer(spieler.Spielernummer());
            SpielernummerGeaendert(bekannt, alteNummer);
        }
        ZentralAngelegt(FLokalesRegister, spieler, alteID);
    }

    FLokalesRegister->ZeitpunktLetzteAktualisierung(neueste);
    memo(QStringLiteral("Lokale Spielerdatenbank aktualisiert."));
}

void TDaten::InitDB(const std::function<void(const QString&)>& aMemo)
{
    const auto memo = [&aMemo](const QString& aZeile) {
        if (aMemo)
            aMemo(aZeile);
    };
    IDatenbankAnbindung* anbindung = DatenbankAnbindung();
    if (MitDatenbank() && anbindung) {
        TNxLogger* log = getDefaultLogger();
        if (const auto modul = anbindung->ErstelleVerbindungsmodul(); !modul)
            log->error(kModulTdatenspieler, QStringLiteral("Fehler beim erzeugen des DatenbankModuls"), NXLCAT_STARTUP);
        if (FZugangsdaten->DatenbankSystem() == 2) {
            if (const auto datenbank = anbindung->ErstelleZentraleDatenbank(); !datenbank) {
                log->error(kModulTdatenspieler, QStringLiteral("Fehler beim erzeugen des Datenbankobjekts"), NXLCAT_STARTUP);
                log->error(kModulTdatenspieler, datenbank.error(), NXLCAT_STARTUP);
            }
        }
        IZentralesSpielerRegister* zentral = anbindung->ZentraleDatenbank();
        if (zentral && zentral->IsConnected()) {
            SetDatenbankAktiv(true);
            memo(QStringLiteral("Verbindung mit Quib-Datenbank hergestellt."));
        } else {
            memo(QStringLiteral("Verbindung mit Quib-Datenbank konnte nicht hergestellt werden."));
            // The reason (for a refused certificate with the settings that mend it) is shown
            // where the director looks, not only in the database log.
            if (const QString grund = zentral ? zentral->Verbindungsfehler() : QString(); !grund.isEmpty())
                memo(QStringLiteral("Grund: ") + grund.simplified());
            SetDatenbankAktiv(false);
            memo(IdsText(QStringLiteral("IDS_25")));
        }
        return;
    }
    memo(IdsText(QStringLiteral("IDS_26")));
    SetMitDatenbank(false);
    SetDatenbankAktiv(false);
    memo(IdsText(QStringLiteral("IDS_25")));
}

bool TDaten::ResetDBConnection()
{
    TNxLogger* log = getDefaultLogger();
    const bool test = TestDatenbank();
    const QString server = test ? FZugangsdaten->PostgreSQLTestDBServer() : FZugangsdaten->PostgreSQLServer();
    int port = test ? FZugangsdaten->PostgreSQLTestDBPort() : FZugangsdaten->PostgreSQLPort();
    if (port <= 0)
        port = kStandardPort;

    // Whether the server answers on the database port: what the connection needs, and allowed
    // without the special rights an ICMP echo asks for. Bounded by the connect time-out.
    if (!PruefeErreichbarkeit(server, port, ServerTestWartezeitMs).Erreichbar) {
        log->error(kModulTdatenspieler, QStringLiteral("Adresse %1 ist nicht erreichbar.").arg(server), NXLCAT_NONE);
        return false;
    }

    IDatenbankAnbindung* anbindung = DatenbankAnbindung();
    if (!anbindung) {
        log->error(kModulTdatenspieler, QStringLiteral("Fehler beim erzeugen des Datenbankobjekts"), NXLCAT_NONE);
        return false;
    }
    return anbindung->ZentraleVerbindungZuruecksetzen().has_value();
}

void TDaten::SpielerZentralAngelegt(qint64 aAlteID, qint64 aNeueID, const QString& aSpielernummer)
{
    if (aNeueID < 0)
        return;
    // The player is filed under the id it had when the action was made; a repeated call finds
    // it under the new one.
    auto eintrag = FSpielerListe.find(aAlteID);
    if (eintrag == FSpielerListe.end())
        eintrag = FSpielerListe.find(aNeueID);
    if (eintrag == FSpielerListe.end()) {
        // Not loaded in this run: the local register's row still takes the central id.
        if (!FLokalesRegister)
            return;
        std::unique_ptr<TSpieler> lokal = FLokalesRegister->GetSpielerByID(aAlteID);
        if (!lokal)
            return;
        lokal->SetID(aNeueID);
        if (!aSpielernummer.isEmpty())
            lokal->SetSpielernummer(aSpielernummer);
        ZentralAngelegt(FLokalesRegister, *lokal, aAlteID);
        return;
    }

    TSpieler* spieler = eintrag->second.get();
    if (eintrag->first != aNeueID) {
        if (FSpielerListe.count(aNeueID) > 0) {
            getDefaultLogger()->warn(
                kModulTdatenspieler,
                QStringLiteral("Spieler %1 kann die ID %2 nicht übernehmen: sie ist vergeben").arg(aAlteID).arg(aNeueID),
                NXLCAT_NONE);
            return;
        }
        std::unique_ptr<TSpieler> besitz = std::move(eintrag->second);
        FSpielerListe.erase(eintrag);
        FSpielerListe.emplace(aNeueID, std::move(besitz));
    }
    const QString alteNummer = spieler->Spielernummer();
    spieler->SetID(aNeueID);
    if (!aSpielernummer.isEmpty())
        spieler->SetSpielernummer(aSpielernummer);
    SpielernummerGeaendert(spieler, alteNummer);
    ZentralAngelegt(FLokalesRegister, *spieler, aAlteID);
    IndiziereTemporaereIDs(spieler);
}
