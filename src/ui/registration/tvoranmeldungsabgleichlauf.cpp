#include "ui/registration/tvoranmeldungsabgleichlauf.h"

#include <QStringList>

#include "db/tdatenbankauftrag.h"
#include "db/tpostgresqldatenbank.h"
#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/tvoranmeldungsabgleich.h"
#include "ui/registration/anmeldemodelle.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"

namespace {

const QString kModulVoranmeldungsabgleichLauf = QStringLiteral("TTeamsDlg");

TTurnier* GeladenesTurnierAbgleichLauf(quint64 aLadenummer)
{
    TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
    return turnier && turnier->Ladenummer() == aLadenummer ? turnier : nullptr;
}

// The language the director reads the sync's lines in.
TSprache SpracheAbgleichLauf()
{
    return Daten() ? static_cast<TSprache>(Daten()->Sprache()) : TSprache::Deutsch;
}

} // namespace

TVoranmeldungsabgleichLauf::TVoranmeldungsabgleichLauf(QObject* aParent) : QObject(aParent) {}

TVoranmeldungsabgleichLauf::~TVoranmeldungsabgleichLauf() = default;

QString TVoranmeldungsabgleichLauf::Starte(TTurnier& aTurnier, bool aVoranmeldung)
{
    if (FLaeuft)
        return Text("OnlineAbgleichLaeuft");
    std::optional<TVoranmeldungsAbgleich> plan = aTurnier.VoranmeldungsabgleichBeginnen();
    if (!plan) {
        // A live pre-registration whose creation is on its way: a few seconds with the server up
        // bring the id, and the director need not wonder what else is missing.
        const TDaten* daten = Daten();
        if (aTurnier.VoranmeldungLaeuft() && aTurnier.Liveturnier() && daten
            && daten->VoranmeldungsErstellungGesendet(aTurnier.Ladenummer()))
            return Text("OnlineAbgleichAnlageUnterwegs");
        return Text("OnlineAbgleichOhneID");
    }
    FLaeuft = true;
    FLadenummer = aTurnier.Ladenummer();
    FVoranmeldung = aVoranmeldung;
    Runde(std::make_shared<TVoranmeldungsAbgleich>(std::move(*plan)));
    return {};
}

void TVoranmeldungsabgleichLauf::Runde(std::shared_ptr<TVoranmeldungsAbgleich> aAbgleich)
{
    // The central database is asked on a thread of its own: a host that has gone silent holds
    // that thread until the client's bound, never the window. The answer comes to this object,
    // which lives as long as the main window.
    TDatenbankAuftrag::Ausfuehren<std::shared_ptr<TVoranmeldungsAbgleich>>(
        QStringLiteral("Voranmeldungen"), this,
        [aAbgleich] {
            if (TPostgreSQLDatenbank* db = GDatenbank())
                aAbgleich->Laden(*db);
            else
                aAbgleich->Fehler = TPostgreSQLDatenbank::VerweigerungText;
            return aAbgleich;
        },
        [this](std::shared_ptr<TVoranmeldungsAbgleich> aErgebnis) { Antwort(aErgebnis); });
}

void TVoranmeldungsabgleichLauf::Antwort(const std::shared_ptr<TVoranmeldungsAbgleich>& aAbgleich)
{
    TTurnier* turnier = GeladenesTurnierAbgleichLauf(FLadenummer);
    // Another tournament loaded meanwhile takes nothing of this one's answer.
    if (!turnier) {
        if (TNxLogger* log = getDefaultLogger())
            log->info(kModulVoranmeldungsabgleichLauf,
                      QStringLiteral("Voranmeldungen abgleichen: Antwort für ein nicht mehr geladenes Turnier verworfen"),
                      NXLCAT_NONE);
        // Not a word would leave the director believing the sync done.
        Ende(Text("OnlineAbgleichVerworfen"), false);
        return;
    }
    if (!aAbgleich->Fehler.isEmpty()) {
        // The database layer and the sync write their reasons in German.
        Ende(Text("OnlineAbgleichFehler").arg(MeldungUebersetzen(aAbgleich->Fehler, SpracheAbgleichLauf())), false);
        return;
    }
    TVoranmeldungsrunde runde = turnier->VoranmeldungsrundeUebernehmen(*aAbgleich, FVoranmeldung);
    switch (runde.Art) {
    case TVoranmeldungsrunde::TArt::Fertig:
        Ende(Meldung(*turnier, *aAbgleich, runde.Hinzu), runde.Geaendert);
        return;
    case TVoranmeldungsrunde::TArt::NichtGesichert:
        // The rows stay as they are while the data is on no disk: they still hold it, and the
        // next sync tries again.
        Ende(Text("OnlineAbgleichNichtGesichert").arg(MeldungUebersetzen(runde.Fehler, SpracheAbgleichLauf())), true);
        return;
    case TVoranmeldungsrunde::TArt::OhneID:
        Ende(Text("OnlineAbgleichFehler").arg(Text("OnlineAbgleichOhneID")), true);
        return;
    case TVoranmeldungsrunde::TArt::Weiter:
        Zeige({true, QString(), true, FVoranmeldung});
        Runde(std::make_shared<TVoranmeldungsAbgleich>(std::move(*runde.Naechste)));
        return;
    }
}

void TVoranmeldungsabgleichLauf::Ende(const QString& aText, bool aGeaendert)
{
    FLaeuft = false;
    if (!aText.isEmpty())
        if (TNxLogger* log = getDefaultLogger())
            log->info(kModulVoranmeldungsabgleichLauf, aText, NXLCAT_NONE);
    Zeige({false, aText, aGeaendert, FVoranmeldung});
}

void TVoranmeldungsabgleichLauf::Zeige(const TStand& aStand)
{
    if (FAnzeigeFenster && FAnzeige)
        FAnzeige(aStand);
    else if (FOhneAnzeige)
        FOhneAnzeige(aStand);
}

void TVoranmeldungsabgleichLauf::SetAnzeige(QObject* aFenster, TAnzeige aAnzeige)
{
    FAnzeigeFenster = aFenster;
    FAnzeige = std::move(aAnzeige);
}

void TVoranmeldungsabgleichLauf::Abmelden(const QObject* aFenster)
{
    if (FAnzeigeFenster != aFenster)
        return;
    FAnzeigeFenster.clear();
    FAnzeige = nullptr;
}

QString TVoranmeldungsabgleichLauf::Text(const char* aID) const
{
    return TTextUebersetzer(QStringLiteral("TTeamsDlg"), SpracheAbgleichLauf()).GetTextOrDefault(QString::fromLatin1(aID));
}

QString TVoranmeldungsabgleichLauf::Meldung(const TTurnier& aTurnier, const TVoranmeldungsAbgleich& aAbgleich,
                                            std::size_t aHinzu) const
{
    // What failed is named by its teams; the next sync completes it.
    const auto namen = [&aTurnier](const std::vector<TVoranmeldungsAbgleich::TTeamSchluessel>& aTeams) {
        QStringList liste;
        for (const auto& [slot, teamid] : aTeams) {
            const TTeam* team = aTurnier.GetTeamByID(teamid, slot);
            const TDisziplin* disziplin = aTurnier.Disziplin(slot);
            QString name = team ? AnmeldeTeamname(*team) : QStringLiteral("%1").arg(teamid);
            if (disziplin)
                name += QStringLiteral(" (") + disziplin->Bezeichnung() + QLatin1Char(')');
            if (!liste.contains(name))
                liste << name;
        }
        return liste.join(QStringLiteral(", "));
    };
    // One team or pre-registration takes the singular form.
    const auto anzahl = [this](std::size_t aAnzahl, const char* aMehrere, const char* aEins) {
        return aAnzahl == 1 ? Text(aEins) : Text(aMehrere).arg(aAnzahl);
    };
    QString text = Text("OnlineAbgleichFertig")
                       .arg(anzahl(aAbgleich.Angemeldet.size(), "OnlineAngemeldet", "OnlineAngemeldetEins"),
                            anzahl(aHinzu, "VoranmeldungenUebernommen", "VoranmeldungenUebernommenEins"));
    if (!aAbgleich.NichtAngemeldet.empty()) {
        std::vector<TVoranmeldungsAbgleich::TTeamSchluessel> betroffen;
        for (const int teamid : aAbgleich.NichtAngemeldet)
            if (const TTeam* team = aTurnier.GetTeamByID(teamid))
                betroffen.push_back({team->DisziplinID(), teamid});
        text += QLatin1Char('\n')
                + (aAbgleich.NichtAngemeldet.size() == 1 ? Text("OnlineAbgleichNichtAngemeldetEins")
                                                         : Text("OnlineAbgleichNichtAngemeldet").arg(aAbgleich.NichtAngemeldet.size()))
                      .arg(namen(betroffen));
    }
    if (!aAbgleich.NichtEntfernt.empty())
        text += QLatin1Char('\n') + Text("OnlineAbgleichNichtEntfernt").arg(namen(aAbgleich.NichtEntfernt));
    return text;
}

#include "moc_tvoranmeldungsabgleichlauf.cpp"
