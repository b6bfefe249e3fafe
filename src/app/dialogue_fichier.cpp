// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogue_fichier.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include "imageio/formats.h"

namespace traject::app {

namespace {

// The columns of Qt's file list.
enum TColonne { Nom, Taille, Genre, Date };

class TModeleFrancais : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* fichiers = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !fichiers || index.column() == Nom)
      return QIdentityProxyModel::data(index, role);
    const QFileInfo info = fichiers->fileInfo(mapToSource(index));
    const QLocale francais(QLocale::French, QLocale::France);
    switch (index.column()) {
      case Taille:
        if (info.isDir()) return QString();
        return francais.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
      case Genre:
        if (info.isDir()) return QStringLiteral("Dossier");
        return info.suffix().isEmpty() ? QStringLiteral("Fichier")
                                       : QStringLiteral("Fichier ") + info.suffix();
      case Date: return francais.toString(info.lastModified(), QLocale::ShortFormat);
      default: return QIdentityProxyModel::data(index, role);
    }
  }
};

// Qt's translation leaves the file types, and the system's locale the
// dates and sizes, in English: a model in between writes them in French.
// Done on first use, as building the dialog's widgets slows the start.
void PrepareDialogue(QFileDialog* d) {
  if (d->testOption(QFileDialog::DontUseNativeDialog)) return;
  d->setOption(QFileDialog::DontUseNativeDialog);
  d->setProxyModel(new TModeleFrancais(d));
}

}  // namespace

QString DossierDepart() {
  const QString courant = QDir::current().canonicalPath();
  const QString programme = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
  return courant.isEmpty() || courant == programme ? QDir::homePath() : courant;
}

QString ChoisitFichier(QFileDialog* d, const QString& dossier, const QString& nomPropose) {
  PrepareDialogue(d);
  d->setDirectory(dossier);
  // selectFile("") keeps the last name: the box itself is set. The file
  // chosen last time stays selected in the list, and a selection wins
  // over a name typed while the box has not the keys yet: none is left.
  for (auto* vue : d->findChildren<QAbstractItemView*>())
    if (vue->selectionModel()) vue->selectionModel()->clearSelection();
  if (auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nom->setText(nomPropose);
  // The dialog is reused, and its list keeps the last file selected while
  // the folder stays the same. A name typed while the name box has not the
  // focus yet (the dialog not active) selects its file beside that one, and
  // the old file would be returned.
  if (auto* liste = d->findChild<QAbstractItemView*>(QStringLiteral("listView")))
    if (liste->selectionModel()) liste->selectionModel()->clearSelection();
  const bool choisi = d->exec() == QDialog::Accepted;
  for (QCompleter* c : d->findChildren<QCompleter*>())
    if (c->popup()) c->popup()->hide();
  const QStringList choisis = d->selectedFiles();
  return choisi && !choisis.isEmpty() ? choisis.first() : QString();
}

QString FiltreImages() {
  return QStringLiteral("images (%1)").arg(QString::fromStdString(ExtensionsFormatsLus()));
}

QString SuffixeFiltre(const QString& filtre) {
  const qsizetype debut = filtre.indexOf(QStringLiteral("(*."));
  if (debut < 0) return {};
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^\\w+(?=[ )])")).match(filtre.mid(debut + 3));
  return m.hasMatch() ? m.captured() : QString();
}

}  // namespace traject::app
