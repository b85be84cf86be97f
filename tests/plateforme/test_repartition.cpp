// Work spread over the threads the process keeps: every item once, never wider than asked, calls made from
// an item, failures, and threads the system refuses.

#include "RefusSysteme.h"
#include "taches/Repartition.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <cstddef>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Holds every item until `attendus` are inside at once; false if they never are (a deadline against a
// hang, not a pause).
class Rendezvous
{
public:
    explicit Rendezvous(unsigned attendus) : m_attendus(attendus) {}
    bool arriver()
    {
        std::unique_lock verrou(m_mutex);
        if (++m_presents >= m_attendus)
            m_tous.notify_all();
        return m_tous.wait_for(verrou, std::chrono::seconds(60), [&] { return m_presents >= m_attendus; });
    }

private:
    const unsigned m_attendus;
    unsigned m_presents = 0;
    std::mutex m_mutex;
    std::condition_variable m_tous;
};

} // namespace

class TestRepartition : public QObject
{
    Q_OBJECT

private slots:
    // First, while the process keeps no thread a fork could catch holding a lock.
    void filsRefusesLaissentLeTravailAuFilAppelant();
    void chaqueElementUneFois_data();
    void chaqueElementUneFois();
    void largeurAtteinteSansEtreDepassee();
    void appelDepuisUnElement();
    void echecRenvoyeApresLesAutres();
};

void TestRepartition::chaqueElementUneFois_data()
{
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("largeur");
    QTest::newRow("aucun") << 0 << 4;
    QTest::newRow("un seul") << 1 << 8;
    QTest::newRow("largeur 0, le fil appelant seul") << 7 << 0;
    QTest::newRow("largeur 1") << 20 << 1;
    QTest::newRow("plus d'éléments que de fils") << 1000 << 8;
    QTest::newRow("plus de fils que d'éléments") << 3 << 64;
}

void TestRepartition::chaqueElementUneFois()
{
    QFETCH(int, elements);
    QFETCH(int, largeur);
    std::vector<std::atomic<int>> vus(static_cast<size_t>(elements));
    repartir(vus.size(), static_cast<unsigned>(largeur), [&](size_t i) { ++vus.at(i); });
    for (size_t i = 0; i < vus.size(); ++i)
        QCOMPARE(vus[i].load(), 1);
}

// Four items that each wait for the others prove four threads at once; the count inside never goes over.
void TestRepartition::largeurAtteinteSansEtreDepassee()
{
    Rendezvous rendezvous(4);
    std::atomic<int> dedans = 0, auPlus = 0;
    std::atomic<bool> ensemble = true;
    repartir(40, 4, [&](size_t i) {
        const int n = ++dedans;
        for (int vu = auPlus; n > vu && !auPlus.compare_exchange_weak(vu, n);)
            ;
        if (i < 4 && !rendezvous.arriver())
            ensemble = false;
        --dedans;
    });
    QVERIFY(ensemble);
    QCOMPARE(auPlus.load(), 4);
}

// A batch item that flushes spreads work again from a kept thread: it must not wait for threads that are
// all busy with the outer call.
void TestRepartition::appelDepuisUnElement()
{
    std::atomic<int> faits = 0;
    repartir(6, 3, [&](size_t) { repartir(50, 8, [&](size_t) { ++faits; }); });
    QCOMPARE(faits.load(), 300);
}

// The items already started hold until the failure is thrown. Far more items than could run in the moment
// between the throw and the stop, so that all of them running shows a stop that never came.
void TestRepartition::echecRenvoyeApresLesAutres()
{
    std::mutex mutex;
    std::condition_variable signal;
    bool lance = false;
    constexpr size_t Elements = 100'000'000;
    std::atomic<int> enCours = 0;
    std::atomic<size_t> commences = 0;
    try {
        repartir(Elements, 4, [&](size_t i) {
            ++commences;
            std::unique_lock verrou(mutex);
            if (i == 3) {
                lance = true;
                signal.notify_all();
                throw std::runtime_error("échec");
            }
            ++enCours;
            signal.wait_for(verrou, std::chrono::seconds(60), [&] { return lance; });
            --enCours;
        });
        QFAIL("the failure is not thrown again");
    } catch (const std::runtime_error &echec) {
        QCOMPARE(QByteArray(echec.what()), QByteArray("échec"));
    }
    QCOMPARE(enCours.load(), 0);
    QVERIFY2(commences < Elements, "the items not yet started are left");
}

// In a child, so that the refusal stays there.
void TestRepartition::filsRefusesLaissentLeTravailAuFilAppelant()
{
    const pid_t enfant = fork();
    QVERIFY(enfant >= 0);
    if (enfant == 0) {
        if (!refuserLesFils())
            _exit(125);
        std::atomic<int> faits = 0;
        repartir(500, 200, [&](size_t) { ++faits; });
        _exit(faits == 500 ? 0 : 1);
    }
    int etat = 0;
    QCOMPARE(waitpid(enfant, &etat, 0), enfant);
    QVERIFY2(WIFEXITED(etat), "the refusal ends the process");
    QCOMPARE(WEXITSTATUS(etat), 0);
}

QTEST_GUILESS_MAIN(TestRepartition)
#include "test_repartition.moc"
