// A database job whose work throws: the program goes on, the job counts as ended, and the
// exception's text comes back as its reply's error in the form the caller reads errors in.

#include "db/tdatenbankauftrag.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <optional>
#include <stdexcept>

#include <tl/expected.hpp>

namespace {

struct TMitFehler {
    int Wert = 0;
    QString Fehler;
};

// Runs a throwing work through the holder (Starte) or without one (Ausfuehren) and returns the
// reply, if one came within 10 s.
template <class R>
std::optional<R> Antwort(bool aMitHalter)
{
    QObject empfaenger;
    std::optional<R> antwort;
    const std::function<R()> arbeit = []() -> R { throw std::runtime_error("Verbindung verloren"); };
    const std::function<void(R)> fertig = [&antwort](R aWert) { antwort = std::move(aWert); };
    TDatenbankAuftrag halter;
    if (aMitHalter)
        halter.Starte<R>(QStringLiteral("Wirft"), &empfaenger, arbeit, fertig);
    else
        TDatenbankAuftrag::Ausfuehren<R>(QStringLiteral("Wirft"), &empfaenger, arbeit, fertig);
    QElapsedTimer uhr;
    uhr.start();
    while (!antwort && uhr.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(TDatenbankAuftrag::AnzahlArbeitend(), 0);
    return antwort;
}

TEST(DatenbankAuftrag, AusnahmeDerArbeitWirdZumFehlerDerAntwort)
{
    for (const bool mitHalter : {true, false}) {
        SCOPED_TRACE(mitHalter ? "Starte" : "Ausfuehren");
        const auto erwartet = [](const QString& aText) {
            return aText.contains(QStringLiteral("Wirft")) && aText.contains(QStringLiteral("Verbindung verloren"));
        };
        const auto ergebnis = Antwort<tl::expected<int, QString>>(mitHalter);
        ASSERT_TRUE(ergebnis.has_value());
        ASSERT_FALSE(ergebnis->has_value());
        EXPECT_TRUE(erwartet(ergebnis->error())) << ergebnis->error().toStdString();

        const auto text = Antwort<QString>(mitHalter);
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(erwartet(*text)) << text->toStdString();

        const auto geschafft = Antwort<bool>(mitHalter);
        ASSERT_TRUE(geschafft.has_value());
        EXPECT_FALSE(*geschafft);

        const auto feld = Antwort<TMitFehler>(mitHalter);
        ASSERT_TRUE(feld.has_value());
        EXPECT_TRUE(erwartet(feld->Fehler)) << feld->Fehler.toStdString();

        const auto geteilt = Antwort<std::shared_ptr<TMitFehler>>(mitHalter);
        ASSERT_TRUE(geteilt.has_value());
        ASSERT_NE(*geteilt, nullptr);
        EXPECT_TRUE(erwartet((*geteilt)->Fehler)) << (*geteilt)->Fehler.toStdString();
    }
}

} // namespace
