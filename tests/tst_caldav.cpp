// The calendar-server client against a real Radicale (discovery, MKCALENDAR, listing, the
// conditional PUT and DELETE) and against our own hostile server for every failure that must
// come back as one sentence: statuses, a silent server, a reply cut short, not XML, a DTD, a
// huge reply, redirects, and TLS with an authority made for the test.
#include "export/caldavaccount.h"
#include "export/caldavclient.h"
#include "export/davaddress.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "caldavservers.h"
#include "caldavtesting.h"

namespace {

CalDavAccount account(const QString& password = TestPassword) {
    CalDavAccount account;
    account.user = TestUser;
    account.password = password;
    return account;
}

CalDavDiscovery discover(const QUrl& url, const CalDavAccount& who = account()) {
    CalDavClient client(who);
    return waitFor<CalDavDiscovery>([&](auto done) { client.discover(url, done); });
}

CalDavDiscovery create(const QUrl& home, const QString& name = TourwiseCalendarName) {
    CalDavClient client(account());
    return waitFor<CalDavDiscovery>([&](auto done) { client.createCalendar(home, name, done); });
}

CalDavListing list(const QUrl& url, const CalDavAccount& who = account()) {
    CalDavClient client(who);
    return waitFor<CalDavListing>([&](auto done) { client.list(url, done); });
}

CalDavWrite put(const QUrl& url, const QByteArray& bytes, const QByteArray& etag) {
    CalDavClient client(account());
    return waitFor<CalDavWrite>([&](auto done) { client.put(url, bytes, etag, done); });
}

CalDavWrite remove(const QUrl& url, const QByteArray& etag) {
    CalDavClient client(account());
    return waitFor<CalDavWrite>([&](auto done) { client.remove(url, etag, done); });
}

// What every failure sentence must be: there, one line, naming no secret.
void checkSentence(const QString& error) {
    QVERIFY(!error.isEmpty());
    QVERIFY2(!error.contains(u'\n'), qPrintable(error));
    QVERIFY2(!error.contains(TestPassword), qPrintable(error));
    QVERIFY2(error.endsWith(u'.'), qPrintable(error));
}

QStringList displayNames(const QList<CalDavCalendar>& calendars) {
    QStringList names;
    for (const CalDavCalendar& calendar : calendars)
        names << calendar.displayName;
    names.sort();
    return names;
}

} // namespace

class CalDavTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void addressesThatGetNoPassword_data();
    void addressesThatGetNoPassword();
    void refusedAddressSendsNothing();

    void discoveryFindsTheCalendarsAndMakesOne();
    void discoveryFromAnyAddressOfTheAccount_data();
    void discoveryFromAnyAddressOfTheAccount();
    void conditionalWritesAndTheListing();
    void listingSomethingThatIsNotACalendar();
    void wrongPasswordOnARealServer();

    void failuresAreOneSentence_data();
    void failuresAreOneSentence();
    void nothingAnswersAtAStoppedServer();
    void redirectToAnotherServerSendsNoPassword();
    void redirectOnTheSameServerKeepsTheAccount();
    void calendarsOnAnotherServerGetNoPassword();

    void certificates_data();
    void certificates();
    void certificateAuthorityFile_data();
    void certificateAuthorityFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    RadicaleServer m_radicale;
    HostileServer m_hostile;
    TestAuthority m_authority;
};

void CalDavTest::initTestCase() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY2(m_radicale.start(m_dir->filePath(QStringLiteral("radicale"))),
             qPrintable(m_radicale.log()));
    QVERIFY(m_hostile.start(m_dir->path()));
    QVERIFY(m_authority.make(m_dir->path()));
}

void CalDavTest::cleanupTestCase() {
    m_radicale.stop();
    m_hostile.stop();
}

void CalDavTest::addressesThatGetNoPassword_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https anywhere") << "https://cal.example.org/dav/" << true;
    QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:5232/" << true;
    QTest::newRow("http elsewhere in 127/8") << "http://127.8.9.10/" << true;
    QTest::newRow("http on ::1") << "http://[::1]:5232/" << true;
    QTest::newRow("http on localhost") << "http://LocalHost:5232/" << true;
    QTest::newRow("http to a name") << "http://cal.example.org/" << false;
    QTest::newRow("http to a private address") << "http://10.1.2.3/" << false;
    QTest::newRow("http to a name that starts like loopback")
        << "http://127.0.0.1.nip.example/" << false;
    QTest::newRow("password in the address")
        << "https://tester:s3cret-Pass_word@cal.example.org/" << false;
    QTest::newRow("not http") << "ftp://cal.example.org/" << false;
    QTest::newRow("no host") << "https:///dav/" << false;
}

void CalDavTest::addressesThatGetNoPassword() {
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    const QString refused = RefusedAddress(QUrl(address));
    QCOMPARE(refused.isEmpty(), allowed);
    if (!allowed)
        checkSentence(refused);
}

// Refused before any connection: the name does not even get looked up (.invalid never
// resolves anyway).
void CalDavTest::refusedAddressSendsNothing() {
    CalDavClient client(account());
    const CalDavListing listing = waitFor<CalDavListing>(
        [&](auto done) { client.list(QUrl(QStringLiteral("http://cal.invalid/dav/")), done); });
    QCOMPARE(listing.failure, DavFailure::InsecureAddress);
    checkSentence(listing.error);
    QVERIFY(listing.error.contains(QStringLiteral("cal.invalid")));
    QCOMPARE(client.requestsSent(), 0);
}

void CalDavTest::discoveryFindsTheCalendarsAndMakesOne() {
    // A new account has no calendar: the server's address leads to the home, which is empty.
    const CalDavDiscovery empty = discover(m_radicale.url());
    QVERIFY2(empty.ok(), qPrintable(empty.error));
    QVERIFY(empty.calendars.isEmpty());
    QCOMPARE(empty.calendarHome, m_radicale.url(QStringLiteral("/tester/")));

    const CalDavDiscovery made = create(empty.calendarHome);
    QVERIFY2(made.ok(), qPrintable(made.error));
    QCOMPARE(made.calendars.size(), 1);
    QCOMPARE(made.calendars.first().url, m_radicale.url(QStringLiteral("/tester/tourwise-duty/")));
    // That name is taken now: the next one goes beside it.
    const CalDavDiscovery second = create(empty.calendarHome, QStringLiteral("Second"));
    QVERIFY2(second.ok(), qPrintable(second.error));
    QCOMPARE(second.calendars.first().url,
             m_radicale.url(QStringLiteral("/tester/tourwise-duty-2/")));

    const CalDavDiscovery found = discover(m_radicale.url());
    QVERIFY2(found.ok(), qPrintable(found.error));
    QCOMPARE(displayNames(found.calendars),
             (QStringList{QStringLiteral("Second"), QStringLiteral("Tourwise duty")}));
}

void CalDavTest::discoveryFromAnyAddressOfTheAccount_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("hasHome");
    const QStringList both{QStringLiteral("Second"), QStringLiteral("Tourwise duty")};
    QTest::newRow("server, no path") << "" << both << true;
    QTest::newRow("the well-known address") << "/.well-known/caldav" << both << true;
    QTest::newRow("the principal") << "/tester/" << both << true;
    QTest::newRow("a calendar's own address")
        << "/tester/tourwise-duty/" << QStringList{QStringLiteral("Tourwise duty")} << false;
}

void CalDavTest::discoveryFromAnyAddressOfTheAccount() {
    QFETCH(QString, path);
    QFETCH(QStringList, names);
    QFETCH(bool, hasHome);
    if (discover(m_radicale.url()).calendars.size() < 2)
        QSKIP("needs the calendars of discoveryFindsTheCalendarsAndMakesOne");
    QUrl url = m_radicale.url();
    url.setPath(path);
    const CalDavDiscovery found = discover(url);
    QVERIFY2(found.ok(), qPrintable(found.error));
    QCOMPARE(displayNames(found.calendars), names);
    QCOMPARE(!found.calendarHome.isEmpty(), hasHome);
}

void CalDavTest::conditionalWritesAndTheListing() {
    const CalDavDiscovery made =
        create(m_radicale.url(QStringLiteral("/tester/")), QStringLiteral("Writes"));
    QVERIFY2(made.ok(), qPrintable(made.error));
    const QUrl calendar = made.calendars.first().url;
    QVERIFY2(list(calendar).ok(), qPrintable(list(calendar).error));
    QVERIFY(list(calendar).resources.isEmpty());

    const QUrl one = calendar.resolved(QUrl(QStringLiteral("one.ics")));
    const QUrl two = calendar.resolved(QUrl(QStringLiteral("two.ics")));
    const CalDavWrite madeOne = put(one, foreignEvent(QStringLiteral("one"), "One"), {});
    QCOMPARE(madeOne.status, 201);
    QVERIFY(!madeOne.etag.isEmpty());
    const CalDavWrite madeTwo = put(two, foreignEvent(QStringLiteral("two"), "Two"), {});
    QVERIFY(madeTwo.ok());

    // If-None-Match: * on what is there, a stale If-Match: 412, and nothing changes.
    QCOMPARE(put(one, foreignEvent(QStringLiteral("one"), "Again"), {}).status, 412);
    QCOMPARE(put(one, foreignEvent(QStringLiteral("one"), "Stale"), "\"stale\"").status, 412);
    const CalDavWrite changed =
        put(one, foreignEvent(QStringLiteral("one"), "Changed"), madeOne.etag);
    QVERIFY(changed.ok());
    QVERIFY(changed.status >= 200 && changed.status < 300);
    QVERIFY(changed.etag != madeOne.etag);

    CalDavListing listing = list(calendar);
    QVERIFY(listing.ok());
    QCOMPARE(listing.resources.size(), 2);
    QHash<QString, QByteArray> etags;
    for (const DavResource& resource : listing.resources)
        etags.insert(resource.url.path(), resource.etag);
    QCOMPARE(etags.value(one.path()), changed.etag);
    QCOMPARE(etags.value(two.path()), madeTwo.etag);

    QCOMPARE(remove(two, "\"stale\"").status, 412);
    QVERIFY(remove(two, madeTwo.etag).ok());
    // Already gone counts as done.
    const CalDavWrite again = remove(two, madeTwo.etag);
    QVERIFY(again.ok());
    QCOMPARE(again.status, 404);
    QCOMPARE(list(calendar).resources.size(), 1);
}

void CalDavTest::listingSomethingThatIsNotACalendar() {
    const CalDavListing home = list(m_radicale.url(QStringLiteral("/tester/")));
    QCOMPARE(home.failure, DavFailure::NotFound);
    checkSentence(home.error);
    QVERIFY(home.error.contains(QStringLiteral("not a calendar")));
    const CalDavListing missing = list(m_radicale.url(QStringLiteral("/tester/no-such/")));
    QCOMPARE(missing.failure, DavFailure::NotFound);
    checkSentence(missing.error);
}

void CalDavTest::wrongPasswordOnARealServer() {
    const CalDavDiscovery found = discover(m_radicale.url(), account(QStringLiteral("wrong")));
    QCOMPARE(found.failure, DavFailure::WrongPassword);
    checkSentence(found.error);
    QVERIFY(found.error.contains(TestUser));
    QVERIFY(!found.error.contains(QStringLiteral("wrong")));
}

void CalDavTest::failuresAreOneSentence_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<DavFailure>("failure");
    QTest::addColumn<QString>("words");
    QTest::newRow("401") << "/status/401/" << DavFailure::WrongPassword << "401";
    QTest::newRow("403") << "/status/403/" << DavFailure::NoPermission << "403";
    QTest::newRow("404") << "/status/404/" << DavFailure::NotFound << "404";
    QTest::newRow("500") << "/status/500/" << DavFailure::ServerError << "500";
    QTest::newRow("503") << "/status/503/" << DavFailure::ServerError << "503";
    QTest::newRow("400") << "/status/400/" << DavFailure::Refused << "400";
    QTest::newRow("never answers") << "/silent/" << DavFailure::Timeout << "did not answer within";
    QTest::newRow("stops mid-reply") << "/cut/" << DavFailure::ConnectionLost << "closed";
    QTest::newRow("a web page") << "/notxml/" << DavFailure::NotXml << "not a WebDAV multistatus";
    QTest::newRow("not XML at all") << "/status/207/" << DavFailure::NotXml << "not XML";
    QTest::newRow("a DTD") << "/dtd/" << DavFailure::NotXml << "DTD";
    QTest::newRow("huge") << "/huge/" << DavFailure::TooLarge << "larger than 1 MiB";
}

void CalDavTest::failuresAreOneSentence() {
    QFETCH(QString, path);
    QFETCH(DavFailure, failure);
    QFETCH(QString, words);
    CalDavAccount who = account();
    who.timeoutMs = 1500;
    who.maxReplyBytes = 1024 * 1024;
    const CalDavListing listing = list(m_hostile.url(path), who);
    QCOMPARE(listing.failure, failure);
    checkSentence(listing.error);
    QVERIFY2(listing.error.contains(words), qPrintable(listing.error));
    QVERIFY2(listing.error.contains(QStringLiteral("127.0.0.1")), qPrintable(listing.error));
    // Discovery meets the same failure in the same words.
    const CalDavDiscovery found = discover(m_hostile.url(path), who);
    QCOMPARE(found.failure, failure);
    checkSentence(found.error);
}

void CalDavTest::nothingAnswersAtAStoppedServer() {
    const CalDavListing listing =
        list(QUrl(QStringLiteral("http://127.0.0.1:%1/cal/").arg(freeLoopbackPort())));
    QCOMPARE(listing.failure, DavFailure::Unreachable);
    checkSentence(listing.error);
    QVERIFY(listing.error.contains(QStringLiteral("connection refused")));
}

void CalDavTest::redirectToAnotherServerSendsNoPassword() {
    const CalDavListing listing = list(m_hostile.url(QStringLiteral("/away/")));
    QCOMPARE(listing.failure, DavFailure::Redirect);
    checkSentence(listing.error);
    QVERIFY2(listing.error.contains(QStringLiteral("127.0.0.2")), qPrintable(listing.error));
    for (const QString& request : m_hostile.requests())
        QVERIFY2(!request.startsWith(QStringLiteral("other")), qPrintable(request));
    QVERIFY(m_hostile.requests().contains(QStringLiteral("main PROPFIND /away/ auth=yes")));
}

void CalDavTest::redirectOnTheSameServerKeepsTheAccount() {
    const CalDavListing listing = list(m_hostile.url(QStringLiteral("/here/")));
    QVERIFY2(listing.ok(), qPrintable(listing.error));
    QVERIFY(m_hostile.requests().contains(QStringLiteral("main PROPFIND /cal/ auth=yes")));
}

void CalDavTest::calendarsOnAnotherServerGetNoPassword() {
    const CalDavDiscovery found = discover(m_hostile.url(QStringLiteral("/elsewhere/")));
    QCOMPARE(found.failure, DavFailure::Redirect);
    checkSentence(found.error);
    QVERIFY2(found.error.contains(QStringLiteral("127.0.0.2")), qPrintable(found.error));
    for (const QString& request : m_hostile.requests())
        QVERIFY2(!request.startsWith(QStringLiteral("other")), qPrintable(request));
}

void CalDavTest::certificates_data() {
    QTest::addColumn<bool>("selfSigned");
    QTest::addColumn<bool>("trustAuthority");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("problem"); // empty: it works
    QTest::newRow("self-signed") << true << true << "127.0.0.1"
                                 << "self-signed";
    QTest::newRow("unknown authority") << false << false << "127.0.0.1"
                                       << "issuer";
    QTest::newRow("authority trusted") << false << true << "127.0.0.1"
                                       << "";
    QTest::newRow("authority trusted, another name") << false << true << "localhost"
                                                     << "host name";
}

void CalDavTest::certificates() {
    QFETCH(bool, selfSigned);
    QFETCH(bool, trustAuthority);
    QFETCH(QString, host);
    QFETCH(QString, problem);
    HostileServer server;
    QVERIFY(server.start(m_dir->path(),
                         selfSigned ? m_authority.selfSigned : m_authority.serverCertificate,
                         selfSigned ? m_authority.selfSignedKey : m_authority.serverKey));
    CalDavAccount who = account();
    if (trustAuthority) {
        QString error;
        who.extraAuthorities = ReadCertificateAuthority(m_authority.authority, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    const CalDavListing listing = list(server.url(QStringLiteral("/cal/"), host), who);
    if (problem.isEmpty()) {
        QVERIFY2(listing.ok(), qPrintable(listing.error));
        QVERIFY(server.requests().contains(QStringLiteral("main PROPFIND /cal/ auth=yes")));
        return;
    }
    QCOMPARE(listing.failure, DavFailure::Certificate);
    checkSentence(listing.error);
    QVERIFY2(listing.error.contains(problem, Qt::CaseInsensitive), qPrintable(listing.error));
    QVERIFY(listing.error.contains(QStringLiteral("--ca-file")));
    // The handshake failed: no request, and so no password, reached the server.
    QVERIFY(server.requests().isEmpty());
}

void CalDavTest::certificateAuthorityFile_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << QByteArray() << "does not exist";
    QTest::newRow("not PEM") << QByteArray("just some text\n") << "no certificate";
}

void CalDavTest::certificateAuthorityFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    const QString path = m_dir->filePath(
        QStringLiteral("authority-%1.pem").arg(QString::fromLatin1(QTest::currentDataTag())));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString error;
    QVERIFY(ReadCertificateAuthority(path, &error).isEmpty());
    QVERIFY2(error.contains(problem), qPrintable(error));
    QVERIFY(error.contains(path));
    QVERIFY(!error.contains(QStringLiteral("just some text")));
}

QTEST_GUILESS_MAIN(CalDavTest)
#include "tst_caldav.moc"
