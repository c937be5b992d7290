#include "engines/clientaktion.h"

#include <vector>

#include "engines/ergebniseingabemodell.h"
#include "engines/spielwiederholung_intern.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "engines/twiederherstellung.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"

namespace {

// The match of a line in the tournament's called/running (aAktuell) or waiting list.
TSpiel* SpielInListe(const TTurnier& aTurnier, int aDisziplinID, qint64 aSpielID, bool aAktuell)
{
    const std::vector<TSpiel*>& liste = aAktuell ? aTurnier.SpieleAktuell() : aTurnier.SpieleOffen();
    for (TSpiel* spiel : liste) {
        if (spiel->SpielID() == aSpielID && spiel->DisziplinID() == aDisziplinID)
            return spiel;
    }
    return nullptr;
}

// Whether a draw may end aSpiel: never in a knock-out match, otherwise where the play mode has
// draws (the panel shows its draw link only then).
bool UnentschiedenErlaubt(const TSpiel& aSpiel)
{
    return !aSpiel.IsKOSpiel() && ErgebnisEingabeRahmen(aSpiel).Modus.UnentschiedenMoeglich();
}

// Empty when winner and sets are a result the director could enter for aSpiel.
QString ErgebnisUngueltig(const TSpiel& aSpiel, qint64 aGewinner,
                          const QString& aErgebnis)
{
    if (aGewinner != 1 && aGewinner != 2 && aGewinner != 0)
        return QStringLiteral("Gewinner %1 ist weder 1 noch 2").arg(aGewinner);
    if (aGewinner == 0 && !UnentschiedenErlaubt(aSpiel))
        return QStringLiteral("ein Unentschieden ist in diesem Spiel nicht möglich");
    const std::optional<TSaetze> saetze = spielwiederholung_intern::LeseSaetze(aSpiel, aErgebnis);
    if (!saetze)
        return QStringLiteral("Ergebnis \"%1\" ist nicht lesbar").arg(aErgebnis);
    const int gewinner = static_cast<int>(aGewinner);
    // The winner's link on a panel gives the plain result of the winner.
    if (*saetze == TTurnierController::StandardSaetze(aSpiel.SpielTyp(), gewinner))
        return {};
    // Sets as the set-by-set entry takes them: within the play mode and deciding this winner.
    const TErgebnisEingabeModell modell(ErgebnisEingabeRahmen(aSpiel), *saetze, -1, false);
    if (modell.Saetze() != *saetze || !modell.BestaetigenAktiv() || modell.Gewinner() != gewinner)
        return QStringLiteral("Ergebnis \"%1\" passt nicht zum Spielmodus oder zum Gewinner %2").arg(aErgebnis).arg(gewinner);
    return {};
}

// The called or running match a finish line names, looked up before the line is applied.
TSpiel* EndetSpiel(const TStatuszeile& aZeile)
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    const std::optional<qint64> spielID = aZeile.FeldInt(0);
    if (!turnier || aZeile.Statustyp() != STATUS_SPIEL_BEENDET || !spielID)
        return nullptr;
    return SpielInListe(*turnier, aZeile.DisziplinID(), *spielID, true);
}

} // namespace

QString ClientZeileUngueltig(const TStatuszeile& aZeile)
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return QStringLiteral("kein laufendes Turnier");
    const int typ = aZeile.Statustyp();
    const bool spielzeile = (typ >= STATUS_SPIEL_BEENDET && typ <= STATUS_SPIEL_ZURUECKGESTELLT)
                            || typ == STATUS_WIEDERAUFRUF || typ == STATUS_WIEDERAUFRUF_BEENDET;
    if (!spielzeile)
        return QStringLiteral("Statustyp %1 wird von Clients nicht angenommen").arg(typ);
    const int diszi = aZeile.DisziplinID();
    const TDisziplin* disziplin =
        diszi >= 0 && diszi < TTurnier::AnzahlDisziplinen ? turnier->Disziplin(diszi) : nullptr;
    if (!disziplin)
        return QStringLiteral("Disziplin %1 gibt es nicht").arg(diszi);
    const std::optional<qint64> spielID = aZeile.FeldInt(0);
    if (!spielID)
        return QStringLiteral("SpielID nicht lesbar");
    // Blocking acts on waiting matches, everything else on called or running ones.
    const bool wartend = typ == STATUS_SPIEL_GESPERRT || typ == STATUS_SPERRE_AUFGEHOBEN;
    const TSpiel* spiel = SpielInListe(*turnier, diszi, *spielID, !wartend);
    if (!spiel || spiel->Beendet())
        return QStringLiteral("Spiel %1 der Disziplin %2 ist kein %3 Spiel")
            .arg(*spielID)
            .arg(diszi)
            .arg(wartend ? QStringLiteral("wartendes") : QStringLiteral("laufendes"));

    switch (typ) {
    case STATUS_SPIEL_BEENDET: {
        if (!spiel->Aufgerufen())
            return QStringLiteral("Spiel %1 ist nicht aufgerufen").arg(*spielID);
        const std::optional<qint64> gewinner = aZeile.FeldInt(1);
        if (!gewinner)
            return QStringLiteral("Gewinner nicht lesbar");
        return ErgebnisUngueltig(*spiel, *gewinner, aZeile.Felder().value(2));
    }
    case STATUS_WIEDERAUFRUF: {
        const std::optional<qint64> teamnr = aZeile.FeldInt(1);
        const std::optional<qint64> anzahl = aZeile.FeldInt(2);
        if (!anzahl || *anzahl < 1 || *anzahl > 6)
            return QStringLiteral("Wiederaufruf %1 liegt nicht zwischen 1 und 6").arg(aZeile.Felder().value(2));
        // -1 keeps the team of the first re-call; the first one names its team.
        if (!teamnr || (*teamnr != 1 && *teamnr != 2 && (*teamnr != -1 || *anzahl == 1)))
            return QStringLiteral("Teamnummer %1 ist weder 1 noch 2").arg(aZeile.Felder().value(1));
        return {};
    }
    default:
        return {};
    }
}

TStatuszeile MitEigenerZeit(const TStatuszeile& aZeile, const QDateTime& aJetzt)
{
    // The field that holds the client's clock, by type (from 0, behind the transaction field).
    qsizetype index = -1;
    switch (aZeile.Statustyp()) {
    case STATUS_SPIEL_BEENDET:
    case STATUS_WIEDERAUFRUF:
        index = 3;
        break;
    case STATUS_SPIEL_AUFGERUFEN:
    case STATUS_WIEDERAUFRUF_BEENDET:
        index = 1;
        break;
    default:
        break;
    }
    TStatuszeile gestempelt = aZeile;
    QStringList felder = aZeile.Felder();
    // A re-call without a recorded time leaves the field empty: it stays so.
    if (index >= 0 && index < felder.size() && !felder.at(index).isEmpty()) {
        TStatuszeile zeit;
        zeit.AddZeit(aJetzt);
        felder[index] = zeit.Felder().value(0);
        gestempelt.SetFelder(felder);
    }
    return gestempelt;
}

QString ClientAktionPruefen(const QString& aZeile, const QString& aWer)
{
    const auto gelesen = TStatuszeile::AusZeileMitZeit(aZeile);
    QString grund = gelesen ? ClientZeileUngueltig(gelesen->Zeile) : gelesen.error();
    if (!grund.isEmpty()) {
        grund = QStringLiteral("Aktion von %1 abgewiesen (%2): %3").arg(aWer, grund, aZeile);
        TDaten::MultiuserLogger()->warn(QStringLiteral("TMultiuserServer"), grund, NXLCAT_RUNNING);
    }
    return grund;
}

tl::expected<void, QString> ClientAktionAusfuehren(const QString& aZeile, const QString& aWer, const QDateTime& aJetzt)
{
    if (QString grund = ClientAktionPruefen(aZeile, aWer); !grund.isEmpty())
        return tl::make_unexpected(std::move(grund));
    const auto gelesen = TStatuszeile::AusZeileMitZeit(aZeile);
    // The owner's clock is the tournament's: a client whose clock is off changes no time here.
    TStatuszeile gestempelt = MitEigenerZeit(gelesen->Zeile, aJetzt);
    TSpiel* spiel = EndetSpiel(gestempelt);
    const bool vorher = spiel && spiel->Beendet();
    auto ausgefuehrt = RemoteAktionAusfuehren(gestempelt.MitZeit(aJetzt));
    if (spiel && !vorher && spiel->Beendet())
        spiel->SetErgebnisVon(aWer);
    return ausgefuehrt;
}

tl::expected<void, QString> ServerAktionAusfuehren(const QString& aZeile)
{
    // A pushed line names no PC: for this one the result came from the data owner.
    const auto gelesen = TStatuszeile::AusZeileMitZeit(aZeile);
    TSpiel* spiel = gelesen ? EndetSpiel(gelesen->Zeile) : nullptr;
    const bool vorher = spiel && spiel->Beendet();
    auto ausgefuehrt = RemoteAktionAusfuehren(aZeile);
    if (spiel && !vorher && spiel->Beendet())
        spiel->SetErgebnisVon(ErgebnisUeberholtText("Hauptprogramm"));
    return ausgefuehrt;
}
