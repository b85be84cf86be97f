#pragma once

#include <QWidget>

// The conversion window's frame, drawn by the window itself as a sizable tool window's: a small caption
// bar with the window's title over its inside, a border around both, of the measures the project file
// counts (FenetreConversion). The desktop draws no frame of its own: Openbox would add minimise,
// maximise and close buttons whatever the window asks, and while the conversion runs the window that owns
// this one takes no clicks, so a minimised conversion window could not be brought back from there. The
// caption moves the window.
class CadreOutil : public QWidget
{
    Q_OBJECT

public:
    // Fills the window, which it sizes to an inside of the size given, in pixels.
    CadreOutil(QWidget *fenetre, QSize interieur);

    // Where the window's controls go.
    QWidget *interieur() const { return m_interieur; }

protected:
    bool event(QEvent *evenement) override;
    void paintEvent(QPaintEvent *evenement) override;
    void mousePressEvent(QMouseEvent *evenement) override;

private:
    QRect barreTitre() const;

    QWidget *m_interieur;
};
