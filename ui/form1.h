// The program's one window: the input and output file names, the layer, the
// move in X and Y, the height value, and the button that starts the
// conversion.
#ifndef DUMOL_UI_FORM1_H_
#define DUMOL_UI_FORM1_H_

#include <QFileDialog>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "dxf/request_check.h"
#include "ui/background_job.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dumol {

class DrawingDrop;
class PreviewWindow;

class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);
  // Waits for the layer scans still running.
  ~Form1() override;

  // Moves `ctl_B` vertically so that its middle is level with the middle of
  // `ctl_A`, computing in twips with fractions kept. Both may be controls of
  // any kind; only their Top and Height in twips are read, and only the Top
  // of `ctl_B` is written.
  void set_Lbl_cnt(const QWidget& ctl_A, QWidget& ctl_B);

  // The controls, named as the program's users and documentation know them.
  QLabel* lbl_Input = nullptr;
  QLineEdit* txt_Input = nullptr;
  QPushButton* cmd_Br = nullptr;
  QLabel* lbl_Oname = nullptr;
  QLineEdit* txt_Oname = nullptr;
  QPushButton* cmd_Obr = nullptr;
  QLabel* lbl_Att = nullptr;
  QComboBox* cmb_Layer = nullptr;
  QPushButton* cmd_Layer = nullptr;  // never shown: cmd_Br runs its command
  QLabel* lbl_X = nullptr;
  QLineEdit* txt_X = nullptr;
  QCheckBox* Check1 = nullptr;
  QLabel* lbl_Y = nullptr;
  QLineEdit* txt_Y = nullptr;
  QPushButton* cmd_Trn = nullptr;
  QLabel* lbl_strH = nullptr;
  QLineEdit* txt_StrH = nullptr;
  // The file dialog both browse buttons share; it keeps its file name
  // between uses, and the size the user gives it between uses and runs (in
  // the application's QSettings).
  QFileDialog* Cdg = nullptr;

  // Takes `name` as the input drawing, as when it is chosen with cmd_Br:
  // Cdg opens next with its name, and its layers are listed and its preview
  // shown once the layer scan, which runs in the background, has ended.
  // A drawing dropped onto the window or the preview is chosen so too.
  void choose_input(const QString& name);
  // Whether the layer scan of the input last chosen is under way.
  bool scanning() const { return scan_ != nullptr; }

  // The preview beside the window, made when an input is first chosen; null
  // before. Ctrl+P shows it again after it was closed.
  PreviewWindow* preview() const { return preview_; }

 private:
  void create_controls();
  void set_focus_order();
  void centre_on_screen();
  void line_up_labels();

  void cmd_Br_Click();
  void cmd_Obr_Click();
  void cmd_Layer_Click();
  void cmd_Trn_Click();

  // Shows Cdg as an open or save dialog, opening with `proposal`, and gives
  // the chosen file name, or the empty text when the user cancelled.
  QString show_cdg(QFileDialog::AcceptMode mode, const QString& proposal);
  struct LayerScan;
  void finish_scan(const LayerScan& scan);
  void fill_layer_list(const std::vector<std::string>& names);
  // Puts `name` into cmb_Layer as choosing it from the list does (a name the
  // list lacks as typed text).
  void choose_layer(const QString& name);
  EnteredRequest entered_request() const;
  void show_message(const QString& text);
  // Asks `text` with the answers `go_on` and キャンセル (the default); true
  // when the user chose `go_on`.
  bool ask(const QString& text, const QString& go_on);
  // Whether the conversion of `param` on the entities of `types` may go
  // ahead: it is asked first when it changes no text, and when it replaces
  // a file that is not the output this window last wrote from the same
  // input.
  bool confirm_conversion(const TrnParam& param, EntityTypes types);

  // Reads `input` into the preview and shows it, unless the user closed it
  // in an earlier run and this is the first input of this one.
  void open_preview(const QString& input);
  void show_preview();
  // Whether the preview is shown, and not minimised.
  bool preview_in_view() const;
  void update_preview();

  // The name Cdg held when it last closed; it opens with it.
  QString cdg_file_name_;
  // Whether that name is the input's, chosen last: the save dialog then
  // opens with a new name beside it.
  bool cdg_holds_input_ = false;
  // The input and output of the last conversion, as absolute paths: its
  // output is replaced again without a question.
  QString last_input_;
  QString last_output_;
  PreviewWindow* preview_ = nullptr;
  DrawingDrop* drop_ = nullptr;
  std::shared_ptr<LayerScan> scan_;     // the scan of the input last chosen, while it runs
  BackgroundJobs scans_;  // the scans not yet ended, abandoned ones too
  // 変換開始 was pressed during the scan: the conversion follows it.
  bool convert_after_scan_ = false;
};

// Puts `window` beside `frame` (never over it) on the side of the screen
// with more room, narrowed to that room when it is wider (but never below the
// least width its controls need, so that on a narrow screen its far edge
// leaves the screen), made no taller than the screen (with a gap at its
// edges), level with it as far as the screen's height allows.
// `margins` is the frame the window system puts around a window: a window's
// own is known only once it is shown. Form1 places its preview so.
void place_beside(QWidget& window, const QRect& frame, const QMargins& margins, const QRect& screen);

}  // namespace dumol

#endif  // DUMOL_UI_FORM1_H_
