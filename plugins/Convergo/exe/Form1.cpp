#include "Form1.h"

#include "Actions.h"
#include "BoiteMessage.h"
#include "Icones.h"
#include "ListeDossiers.h"
#include "ListeLecteurs.h"
#include "ReglagesKEL.h"
#include "ecran/FacteursEcran.h"
#include "erreurs/Catalogue.h"
#include "erreurs/CausesSysteme.h"
#include "fichiers/NomsLocaux.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <cerrno>
#include <cmath>

namespace Passerel {

const QString Form1::Titre = QStringLiteral("Prise en charge du format QMB pour KEL II");

namespace {

const QString FiltreQmb = QStringLiteral("Fichier QMB (*.qmb)");
const QString Reussite = QStringLiteral("Conversion effectuée avec succès !");

// Layouts are given in twips, relative to the inside of the container.
template <class Controle>
Controle *placer(Controle *controle, const char *nom, float gauche, float haut, float largeur, float hauteur)
{
    const FacteursEcran f = FacteursEcran::courants();
    controle->setObjectName(QString::fromLatin1(nom));
    controle->setGeometry(f.pixelsX(gauche), f.pixelsY(haut), f.pixelsX(largeur), f.pixelsY(hauteur));
    controle->setFocusPolicy(controle->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
    return controle;
}

QFont police(qreal points, bool gras)
{
    QFont resultat(QStringLiteral("Sans Serif"));
    resultat.setStyleHint(QFont::SansSerif);
    resultat.setPointSizeF(points);
    resultat.setBold(gras);
    return resultat;
}

// The desktop's sans-serif is wider than the one the layout was drawn for: a label may grow to the
// right, where the layout leaves room, rather than be clipped.
void elargir(QLabel *label)
{
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

QPushButton *bouton(QWidget *parent, const QString &texte)
{
    auto *b = new QPushButton(texte, parent);
    b->setAutoDefault(false);
    return b;
}

// The one local .qmb file dragged, or an empty text.
QString fichierQmbGlisse(const QMimeData *donnees)
{
    const QList<QUrl> liens = donnees->urls();
    if (liens.size() != 1 || !liens[0].isLocalFile())
        return {};
    const QString chemin = retrouverNomsPerdus(liens[0].toLocalFile());
    return chemin.endsWith(QStringLiteral(".qmb"), Qt::CaseInsensitive) ? chemin : QString();
}

QLabel *image(QWidget *parent, const QImage &dessin)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(dessin));
    label->setScaledContents(true);
    return label;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    disposer();
    charger();
}

void Form1::disposer()
{
    const QFont normale = police(8.25, false);
    setFont(normale);
    const FacteursEcran f = FacteursEcran::courants();
    setFixedSize(f.pixelsX(6180), f.pixelsY(6165));

    Picture1 = placer(new QFrame(this), "Picture1", 1200, 240, 2535, 735);
    Image2 = placer(image(Picture1, Icones::menuQmb()), "Image2", 0, 0, 720, 720);
    Label1 = placer(new QLabel(QStringLiteral("=>"), Picture1), "Label1", 960, 120, 615, 495);
    Label1->setFont(police(24, true));
    Image1 = placer(image(Picture1, Icones::projetKel()), "Image1", 1800, 0, 720, 720);

    Frame1 = placer(new QGroupBox(QStringLiteral("Ouvrir avec KEL"), this), "Frame1", 120, 1200, 5895, 1455);
    Frame1->setFont(police(8.25, true));
    Label2 =
        placer(new QLabel(QStringLiteral("Chemin du fichier QMB : "), Frame1), "Label2", 240, 360, 1815, 255);
    Text1 = placer(new QLineEdit(Frame1), "Text1", 360, 720, 2415, 285);
    Command1 = placer(bouton(Frame1, QStringLiteral("...")), "Command1", 2880, 720, 375, 255);
    Command5 = placer(bouton(Frame1, QStringLiteral("Valider")), "Command5", 3720, 720, 735, 255);

    Frame2 = placer(new QGroupBox(QStringLiteral("Convertion QMB --> KEL"), this), "Frame2", 120, 2880, 5895,
                    2655);
    Frame2->setFont(police(8.25, true));
    Label3 =
        placer(new QLabel(QStringLiteral("Chemin du fichier QMB : "), Frame2), "Label3", 240, 360, 1815, 255);
    Text2 = placer(new QLineEdit(Frame2), "Text2", 360, 720, 2415, 285);
    Command2 = placer(bouton(Frame2, QStringLiteral("...")), "Command2", 2880, 720, 375, 255);
    Label4 =
        placer(new QLabel(QStringLiteral("Répertoire de sortie :"), Frame2), "Label4", 240, 1080, 1695, 255);
    Text3 = placer(new QLineEdit(Frame2), "Text3", 360, 1440, 2415, 285);
    Command3 = placer(bouton(Frame2, QStringLiteral("...")), "Command3", 2880, 1440, 375, 255);
    Label5 = placer(new QLabel(QStringLiteral("Nom du projet :"), Frame2), "Label5", 240, 1800, 1335, 255);
    Text4 = placer(new QLineEdit(QStringLiteral("Sans nom"), Frame2), "Text4", 360, 2160, 2415, 285);
    Command6 = placer(bouton(Frame2, QStringLiteral("Valider")), "Command6", 2880, 2160, 735, 255);
    // The frames' bold captions must not reach what they hold.
    for (QWidget *controle :
         {static_cast<QWidget *>(Label2), static_cast<QWidget *>(Text1), static_cast<QWidget *>(Command1),
          static_cast<QWidget *>(Command5), static_cast<QWidget *>(Label3), static_cast<QWidget *>(Text2),
          static_cast<QWidget *>(Command2), static_cast<QWidget *>(Label4), static_cast<QWidget *>(Text3),
          static_cast<QWidget *>(Command3), static_cast<QWidget *>(Label5), static_cast<QWidget *>(Text4),
          static_cast<QWidget *>(Command6)})
        controle->setFont(normale);
    for (QLabel *label : {Label1, Label2, Label3, Label4, Label5})
        elargir(label);

    Command4 = placer(bouton(this, QStringLiteral("Quitter")), "Command4", 4920, 5640, 1095, 375);

    Picture2 = placer(new QFrame(this), "Picture2", 3000, 1275, 2415, 3015);
    Picture2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture2->setAutoFillBackground(true);
    Drive1 = placer(new ListeLecteurs(Picture2), "Drive1", 120, 120, 2175, 315);
    Dir1 = placer(new ListeDossiers(Picture2), "Dir1", 120, 480, 2175, 2115);
    Command7 = placer(bouton(Picture2, QStringLiteral("Valider")), "Command7", 1560, 2640, 735, 255);
    Dir1->setChemin(cheminAbsolu(QStringLiteral(".")));
    Picture2->raise();
    Picture2->hide();

    connect(Command1, &QPushButton::clicked, this, [this] { parcourir(Text1); });
    connect(Command2, &QPushButton::clicked, this, [this] { parcourir(Text2); });
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::close);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Drive1, &QComboBox::activated, this, &Form1::Drive1_Change);
    for (QLineEdit *texte : {Text1, Text2, Text3, Text4}) {
        texte->installEventFilter(this);
        // A file dropped on a box goes to the window, which fills both file boxes.
        texte->setAcceptDrops(false);
    }
    setAcceptDrops(true);
}

void Form1::charger()
{
    setWindowTitle(Titre);
    setWindowIcon(QPixmap::fromImage(Icones::programme()));

    const float gauche = (6180.0f / 2) - (2535.0f / 2);
    Picture1->move(FacteursEcran::courants().pixelsX(gauche), Picture1->y());

    m_cheminKEL = lireCheminKEL();
    if (m_cheminKEL.isEmpty()) {
        Frame1->setTitle(Frame1->title() + QStringLiteral(" -- KEL non détecté !"));
        for (QWidget *controle : {static_cast<QWidget *>(Label2), static_cast<QWidget *>(Text1),
                                  static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command5)})
            controle->setEnabled(false);
    }

    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

void Form1::proposerFichier(const QString &fichierQmb)
{
    afficherNom(Text1, fichierQmb);
    afficherNom(Text2, fichierQmb);
}

void Form1::afficherNom(QLineEdit *texte, const QString &nom)
{
    m_noms.insert(texte, nom);
    texte->setText(visible(nom));
}

QString Form1::nomSaisi(const QLineEdit *texte) const
{
    const auto nom = m_noms.constFind(texte);
    return nom != m_noms.cend() && visible(*nom) == texte->text() ? *nom : texte->text();
}

// The last text box to get the focus decides which button Enter presses.
bool Form1::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::FocusIn)
        (objet == Text1 ? Command5 : Command6)->setDefault(true);
    return QDialog::eventFilter(objet, evenement);
}

// The default button answers Enter only in a text box: in the folder panel, Enter opens a folder or
// picks a drive and nothing more. Under Wayland Esc may reach the window while the drive list is open: it
// closes the list, as elsewhere, and the window stays.
void Form1::keyPressEvent(QKeyEvent *evenement)
{
    const bool entree = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
    if (entree && !qobject_cast<QLineEdit *>(focusWidget())) {
        evenement->accept();
        return;
    }
    if (evenement->key() == Qt::Key_Escape && Drive1->view()->isVisible()) {
        Drive1->hidePopup();
        evenement->accept();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

void Form1::dragEnterEvent(QDragEnterEvent *evenement)
{
    if (!fichierQmbGlisse(evenement->mimeData()).isEmpty())
        evenement->acceptProposedAction();
}

// As "passerel FICHIER.qmb" does; nothing is kept for a later start.
void Form1::dropEvent(QDropEvent *evenement)
{
    const QString fichier = fichierQmbGlisse(evenement->mimeData());
    if (fichier.isEmpty())
        return;
    proposerFichier(fichier);
    evenement->acceptProposedAction();
}

// Esc, "Quitter" and the close button all come here: the program ends at once, even in the middle of the
// slide.
void Form1::reject()
{
    m_ferme = true;
    QDialog::reject();
}

void Form1::parcourir(QLineEdit *texte)
{
    CommonDialog1.titre = QStringLiteral("Choisissez un fichier...");
    CommonDialog1.filtre = FiltreQmb;
    CommonDialog1.ouvrir(this);
    if (!CommonDialog1.nomFichier.isEmpty())
        afficherNom(texte, CommonDialog1.nomFichier);
}

// Every box has the window as its owner: under Wayland a box without one may fall behind it.
void Form1::montrerErreur(const Erreur &erreur)
{
    BoiteMessage::montrer(demandeErreur(erreur, Modalite::Application, this));
}

void Form1::Command5_Click()
{
    try {
        const QString projet = convertirDansNouveauDossier(nomSaisi(Text1), RepTempExe(), Acces::Prive);
        if (!projet.isEmpty())
            lancerKEL(m_cheminKEL, projet);
    } catch (const Erreur &erreur) {
        montrerErreur(erreur);
    }
}

void Form1::Command6_Click()
{
    try {
        if (const QString dossier = nomSaisi(Text3); !dossier.endsWith(u'/'))
            afficherNom(Text3, dossier + u'/');
        if (Text4->text().isEmpty())
            Text4->setText(QStringLiteral("Sans nom"));
        if (Text4->text().contains(u'/'))
            throw Erreur(
                Echec::NomFichierIncorrect,
                QStringLiteral("Le nom du projet %1 ne peut pas contenir « / ».").arg(citer(Text4->text())));
        const QString projet = convertirDansNouveauDossier(
            nomSaisi(Text2), nomSaisi(Text3) + Text4->text() + u'/', Acces::Partage);
        if (projet.isEmpty())
            return;
        if (m_cheminKEL.isEmpty()) {
            BoiteMessage::montrer(
                {Reussite, Titre, Icone::Information, Boutons::Ok, Reponse::Ok, Modalite::Application, this});
            return;
        }
        // KEL cannot be asked to start minimized on X11 or Wayland: it starts as the desktop decides.
        const DemandeMessage question{Reussite + QStringLiteral("\n\nOuvrir le projet ?"),
                                      Titre,
                                      Icone::Question,
                                      Boutons::OuiNon,
                                      Reponse::Oui,
                                      Modalite::Application,
                                      this};
        if (BoiteMessage::montrer(question) == Reponse::Oui)
            lancerKEL(m_cheminKEL, projet);
    } catch (const Erreur &erreur) {
        montrerErreur(erreur);
    }
}

// The panel opens by widening from its left edge, 4 screen pixels at a time. Events run between steps,
// so a click may hide the panel or start another slide meanwhile.
void Form1::Command3_Click()
{
    const FacteursEcran f = FacteursEcran::courants();
    const auto largeurTwips = static_cast<qint16>(std::lround(Picture2->width() * f.horizontal));
    // Folders made or removed since the panel last showed appear now.
    Dir1->setChemin(Dir1->chemin());
    Picture2->resize(0, Picture2->height());
    Picture2->show();
    const auto pas = static_cast<qint16>(std::lround(4 * f.horizontal));
    for (int largeur = 1; largeur <= largeurTwips; largeur += pas) {
        Picture2->resize(f.pixelsX(static_cast<float>(largeur)), Picture2->height());
        QCoreApplication::processEvents();
        if (m_ferme)
            return;
        QThread::msleep(10);
    }
    Picture2->resize(f.pixelsX(largeurTwips), Picture2->height());
}

void Form1::Command7_Click()
{
    afficherNom(Text3, Dir1->chemin());
    Picture2->hide();
}

void Form1::Drive1_Change()
{
    if (Dir1->setChemin(Drive1->racine()))
        return;
    // A volume gone since the list was made, or one the user may not open.
    const QString racine = Drive1->racine();
    const Erreur erreur =
        erreurSysteme(estDossier(racine) ? EACCES : ENOMEDIUM, QStringLiteral("En ouvrant"), racine);
    BoiteMessage::montrer(demandeErreurLecteur(erreur, this));
}

} // namespace Passerel
