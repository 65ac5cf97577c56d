// The preview beside Form1: the drawing's model space, and where the text
// entities that the entered request changes will go, redrawn at every edit.
// It holds the choice of the kinds of text entity (TEXT, MTEXT, ATTRIB)
// that Form1's conversion changes, and the choice of text among them by
// area and by clicks (see TextChoice), and its status line says what the
// request on screen will do: what it changes, which entry is wrong, and
// which file it writes.
#ifndef DUMOL_UI_PREVIEW_WINDOW_H_
#define DUMOL_UI_PREVIEW_WINDOW_H_

#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dxf/entity_types.h"
#include "dxf/request_check.h"
#include "dxf/text_choice.h"
#include "picture/drawing_geometry.h"
#include "picture/text_plan.h"
#include "ui/drawing_loader.h"
#include "ui/layer_panel.h"
#include "ui/preview_canvas.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace dumol {

class StatusArea;

// The preview window. It reads a drawing in the background (a new file
// abandons the reading of the last), then answers each request at once from
// what it read.
class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWindow(QWidget* parent = nullptr);
  // Abandons the reading under way and waits for every reading to end.
  ~PreviewWindow() override;

  // Starts reading `file`, titled with its name; the picture, the layers
  // and the counts of the last file go at once.
  void load(const QString& file);
  // The captions of the entries of move X, move Y and the height, by which
  // the status line names a wrong one.
  void set_field_captions(const QString& move_x, const QString& move_y, const QString& height);
  // Checks `request` as Form1 would (an empty output name does not count
  // against it: the preview writes nothing) and, when it passes, shows what
  // it does; else keeps the last picture, marked as such, and says why,
  // naming each entry that is not a number. Says which file the request
  // writes and whether it replaces one. Clears the last conversion's report.
  void set_request(const EnteredRequest& request);
  // Says how a conversion of the entities of `types` went: its counts, the
  // file it wrote and where the file it replaced was kept; the next change
  // of request clears it.
  void show_conversion(const ConversionCounts& counts, EntityTypes types, const QString& output);
  // Says that the chosen kinds, when they include one other than TEXT, and
  // the choice of text, when there is one, are to be looked at before
  // converting (see Form1::cmd_Trn).
  void ask_to_check();

  // The kinds of text entity a conversion changes: the boxes' choice, at
  // least one; TEXT alone in a new window.
  EntityTypes entity_types() const { return types_; }
  // The box that chooses `type`.
  QCheckBox* type_box(EntityType type) const { return type_boxes_[static_cast<std::size_t>(type)]; }

  // The texts a conversion changes among those of the layer and kinds: the
  // ones in the area drawn and the ones picked by clicking (by place),
  // which the picture highlights; empty (the whole layer) in a new window.
  // It belongs to the drawing shown: reading another drawing, entering
  // another input and closing the window clear it.
  const TextChoice& text_choice() const { return choice_; }
  // The whole layer again (Esc, the clear button).
  void clear_choice();
  // The button by which a drag draws the area (as one with Shift does), and
  // the one that clears the choice.
  QPushButton* area_button() const { return area_button_; }
  QPushButton* clear_button() const { return clear_button_; }

  // The box that shows or hides the lines from the changed texts' places to
  // where they go; its choice is remembered between runs.
  QCheckBox* leads_box() const { return leads_box_; }
  // The entries 検索 and 置換: the text a conversion finds in the texts it
  // changes, and what it puts in its place. Empty 検索: no replacing.
  QLineEdit* find_edit() const { return find_edit_; }
  QLineEdit* replace_edit() const { return replace_edit_; }
  // The replacement the entries make (see ConversionOptions), none when 検索
  // is empty.
  std::vector<TextReplacement> replacements() const;

  // The counts of the request on screen when it passes the checks and is
  // planned, exactly, on the drawing `input`, read; else null.
  const ConversionCounts* planned_counts(const QString& input) const;

  bool loading() const { return loader_.current() != nullptr; }
  // Whether a reading, an abandoned one too, has not ended yet.
  bool reading() const { return loader_.running(); }
  // How many abandoned readings ended at one of the checks within a step
  // (see DrawingLoader::stopped()).
  int readings_stopped() const { return loader_.stopped(); }
  // The status area's facts, one a line, and the area, which is as high
  // as it is whatever it says.
  QString status_text() const;
  QWidget* status_area() const;
  const TextPlan& plan() const { return plan_; }
  const DrawingGeometry* geometry() const { return geometry_.get(); }
  PreviewCanvas* canvas() const { return canvas_; }
  // The choice of the picture shown: the model space, and each layout that
  // holds text the request changes, with the number of those texts.
  QComboBox* picture_choice() const { return picture_choice_; }
  LayerPanel* layer_panel() const { return layers_; }
  // The drawing point under the cursor, as the window shows it beside the
  // status line (empty while the cursor is off the picture).
  QString cursor_text() const;
  // The note on the text entity under the cursor, shown beside it while
  // there is one.
  QLabel* text_info() const { return text_info_; }

  // Whether the user closed the preview, remembered between runs.
  static bool closed_by_user();
  static void remember_closed(bool closed);

 signals:
  void loaded();
  // The user clicked the layer `name` in the layer panel.
  void layer_chosen(const QString& name);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Shows no drawing: the one shown is not the one being read.
  void forget_drawing();
  // Shows what `reading` made of the drawing, or why it failed.
  void finish_load(DrawingReading& reading);
  void show_progress();
  // The cursor is at the canvas point `pixel`: shows the drawing point and
  // the text entity there.
  void point_at(QPointF pixel);
  void show_text_info(const PickedText& picked, QPointF pixel);
  // The area drawn from `a` to `b` in the picture shown becomes the
  // choice's; a click at `pixel` on a text picks it, or takes its pick away.
  void choose_area(Vec2 a, Vec2 b);
  void toggle_pick(QPointF pixel);
  // Plans `choice` and shows it (nothing while a drawing is read: the
  // choice would be of the one that goes).
  void set_choice(const TextChoice& choice);
  // The kinds or the choice changed: plans anew and shows it, the last
  // conversion's report and the note on the kinds gone.
  void show_new_choice();
  // What the status line says of the choice, empty without one.
  QString choice_note() const;
  // The texts picked by clicking, of the kinds chosen, that the request
  // leaves as they are: they are not on its layer.
  std::size_t picks_not_on_layer() const;
  void replan();
  // Counts where the plan's changed texts are and lists the pictures that
  // hold some; a picture shown that holds none any more gives way to the
  // model space.
  void list_pictures();
  void choose_picture(int entry);
  void show_status();
  // Takes the boxes' choice of entity types and plans anew; `box` was
  // clicked, and is ticked again when it was the last one ticked.
  void choose_types(QCheckBox* box);
  // What the status line says of each entry of `request` that is not a
  // number, and of a height of 0 or below (empty when it is not).
  QStringList wrong_numbers(const EnteredRequest& request) const;
  static QString height_note(const EnteredRequest& request);
  // The file the request writes, and whether it replaces one.
  QString output_note() const;
  // Names the entered layer when the drawing has no such layer.
  QString missing_layer_note() const;

  PreviewCanvas* canvas_ = nullptr;
  LayerPanel* layers_ = nullptr;
  QPushButton* fit_button_ = nullptr;
  QComboBox* picture_choice_ = nullptr;  // each entry's data: its picture
  QProgressBar* progress_ = nullptr;
  StatusArea* status_ = nullptr;
  QLabel* stale_mark_ = nullptr;  // over the picture while an entry is wrong
  QLabel* cursor_ = nullptr;      // over the picture: the drawing point under the cursor
  QLabel* text_info_ = nullptr;   // over the picture: the text under the cursor
  std::array<QCheckBox*, std::size(kEntityTypes)> type_boxes_{};
  QCheckBox* leads_box_ = nullptr;
  QLineEdit* find_edit_ = nullptr;
  QLineEdit* replace_edit_ = nullptr;
  std::string replace_error_;  // why the plan's replacing stopped, or empty
  QPushButton* area_button_ = nullptr;
  QPushButton* clear_button_ = nullptr;
  QTimer progress_timer_;

  DrawingLoader loader_{this};
  std::shared_ptr<DrawingGeometry> geometry_;
  std::string load_error_;
  TrnParam param_;            // the last request that passed the checks
  bool has_param_ = false;
  EntityTypes types_;         // the chosen kinds of text entity
  TextChoice choice_;         // of the texts of geometry_
  QString shown_file_;        // the file geometry_ was read from
  std::uint64_t request_serial_ = 0;  // counts the changes of param_, types_ and choice_
  std::string request_error_; // why the entered request is not shown
  QStringList wrong_numbers_;  // the entries that are not numbers
  QString height_note_;
  QString output_;            // the output name entered
  std::string layer_;         // the layer entered
  QString captions_[3];       // of move X, move Y and the height
  QStringList types_note_;    // the kinds and the choice to look at before converting
  TextPlan plan_;
  ChangesSeen seen_;  // of plan_
  // The index of each picture of geometry_ (null for the model space's,
  // which the canvas keeps).
  std::vector<std::shared_ptr<const DrawingIndex>> picture_indexes_;
  QStringList conversion_;    // what the last conversion did, one fact a line
};

}  // namespace dumol

#endif  // DUMOL_UI_PREVIEW_WINDOW_H_
