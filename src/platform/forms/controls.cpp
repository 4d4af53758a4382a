// The widgets behind each control kind, and their events.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include "platform/forms/form_impl.h"

namespace platform::forms {
namespace {

constexpr const char* kControlProperty = "tavrinControl";

bool Flag(const ControlDefinition& definition, const char* key, bool fallback = false) {
  auto it = definition.properties.find(key);
  if (it == definition.properties.end()) return fallback;
  return it->second == "1" || it->second == "true";
}

std::string Prop(const ControlDefinition& definition, const char* key, const std::string& fallback = "") {
  auto it = definition.properties.find(key);
  return it == definition.properties.end() ? fallback : it->second;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A number property; the fallback when it is missing or not a number.
int Int(const ControlDefinition& definition, const char* key, int fallback) {
  bool ok = false;
  int value = Q(Prop(definition, key)).trimmed().toInt(&ok);
  return ok ? value : fallback;
}

QStringList Items(const ControlDefinition& definition) {
  std::string items = Prop(definition, "items");
  if (items.empty()) return {};
  return Q(items).split('\n');
}

// A combo box that reports when its list is about to open.
class DropDownCombo : public QComboBox {
 public:
  DropDownCombo(Form* form, std::string name, QWidget* parent) : QComboBox(parent), form_(form), name_(std::move(name)) {}
  void showPopup() override {
    Event e;
    e.kind = EventKind::DropDown;
    e.control = name_;
    form_->Fire(e);
    QComboBox::showPopup();
  }

 private:
  Form* form_;
  std::string name_;
};

// Keys, characters, wheel notches, clicks and focus of every control widget.
class ControlEvents : public QObject {
 public:
  explicit ControlEvents(Form* form) : QObject(form->Window()), form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    QVariant tag = watched->property(kControlProperty);
    if (!tag.isValid()) return false;
    std::string name = tag.toString().toStdString();
    Event e;
    e.control = name;
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        e.kind = EventKind::KeyDown;
        e.key = platform::win::VirtualKeyFromQtKey(ke->key());
        e.modifiers = static_cast<int>(ke->modifiers());
        if (e.key != 0) form_->Fire(e);
        if (e.handled) return true;
        QString text = ke->text();
        if (!text.isEmpty() && text[0].isPrint()) {
          Event c;
          c.kind = EventKind::Char;
          c.control = name;
          c.text = text.toStdString();
          form_->Fire(c);
          if (c.handled) return true;
        }
        return false;
      }
      case QEvent::Wheel: {
        if (!form_->impl()->handlers.count({name, EventKind::Wheel})) return false;
        ControlEntry* entry = form_->impl()->Find(name);
        int& remainder = entry ? entry->wheelRemainder : form_->impl()->wheelRemainder;
        auto* we = static_cast<QWheelEvent*>(event);
        remainder += we->angleDelta().y();
        while (std::abs(remainder) >= 120) {
          int step = remainder > 0 ? 1 : -1;
          remainder -= step * 120;
          Event w;
          w.kind = EventKind::Wheel;
          w.control = name;
          w.delta = step;
          form_->Fire(w);
        }
        return true;
      }
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        e.kind = EventKind::MouseDown;
        e.x = static_cast<int>(me->position().x());
        e.y = static_cast<int>(me->position().y());
        e.button = me->button() == Qt::RightButton ? 2 : 1;
        form_->Fire(e);
        return false;
      }
      case QEvent::MouseButtonRelease: {
        // Labels, pictures and the form have no click signal of their own.
        ControlEntry* entry = form_->impl()->Find(name);
        if ((!entry || entry->definition.kind == ControlKind::Label || entry->definition.kind == ControlKind::PictureBox) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          e.kind = EventKind::Click;
          form_->Fire(e);
        }
        return false;
      }
      case QEvent::MouseButtonDblClick: {
        ControlEntry* entry = form_->impl()->Find(name);
        // Lists and trees report the item through their own signal.
        bool reportsItems = entry && (entry->definition.kind == ControlKind::ListBox ||
                                      entry->definition.kind == ControlKind::CheckListBox ||
                                      entry->definition.kind == ControlKind::TreeView);
        if (!reportsItems) {
          auto* me = static_cast<QMouseEvent*>(event);
          e.kind = EventKind::DoubleClick;
          e.x = static_cast<int>(me->position().x());
          e.y = static_cast<int>(me->position().y());
          form_->Fire(e);
        }
        return false;
      }
      case QEvent::FocusIn:
        e.kind = EventKind::FocusIn;
        form_->Fire(e);
        return false;
      case QEvent::FocusOut:
        e.kind = EventKind::FocusOut;
        form_->Fire(e);
        return false;
      default:
        return false;
    }
  }

  void Watch(QWidget* widget, const std::string& name) {
    widget->setProperty(kControlProperty, Q(name));
    widget->installEventFilter(this);
  }

 private:
  Form* form_;
};

ControlEvents* EventsOf(Form* form) {
  Form::Impl* impl = form->impl();
  if (impl->controlEvents == nullptr) impl->controlEvents = new ControlEvents(form);
  return static_cast<ControlEvents*>(impl->controlEvents);
}

void FireSimple(Form* form, const std::string& name, EventKind kind, int index = -1, const std::string& text = "") {
  Event e;
  e.kind = kind;
  e.control = name;
  e.index = index;
  e.text = text;
  form->Fire(e);
}

void ApplyCommon(QWidget* w, const ControlDefinition& definition) {
  std::string face = Prop(definition, "font");
  std::string size = Prop(definition, "fontsize");
  if (!face.empty() || !size.empty() || Flag(definition, "bold")) {
    QFont font = w->font();
    if (!face.empty()) font.setFamily(Q(face));
    if (!size.empty()) font.setPixelSize(std::max(1, Int(definition, "fontsize", 12)));
    font.setBold(Flag(definition, "bold"));
    w->setFont(font);
  }
  if (!Prop(definition, "tooltip").empty()) w->setToolTip(Q(Prop(definition, "tooltip")));
  w->setEnabled(Flag(definition, "enabled", true));
  w->setGeometry(definition.x, definition.y, definition.width, definition.height);
  w->setVisible(Flag(definition, "visible", true));
}

}  // namespace

void WatchFormWindow(Form* form) {
  // Mouse events on the empty client area go on to the window (a plain widget
  // ignores them), so the window alone reports them, once.
  EventsOf(form)->Watch(form->Window(), "");
}

void BuildControl(Form* form, ControlEntry& entry, QWidget* parent) {
  const ControlDefinition& definition = entry.definition;
  const std::string name = definition.name;
  QWidget* widget = nullptr;
  switch (definition.kind) {
    case ControlKind::Label: {
      auto* label = new QLabel(Q(Prop(definition, "text")), parent);
      std::string align = Prop(definition, "align", "left");
      Qt::Alignment h = align == "center" ? Qt::AlignHCenter : align == "right" ? Qt::AlignRight : Qt::AlignLeft;
      label->setAlignment(h | Qt::AlignVCenter);
      label->setWordWrap(Flag(definition, "wrap"));
      widget = label;
      break;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(Q(Prop(definition, "text")), parent);
      button->setAutoDefault(false);
      button->setDefault(Flag(definition, "default"));
      QObject::connect(button, &QPushButton::clicked, [form, name] { FireSimple(form, name, EventKind::Click); });
      widget = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(Q(Prop(definition, "text")), parent);
      box->setChecked(Flag(definition, "checked"));
      QObject::connect(box, &QCheckBox::clicked, [form, name] { FireSimple(form, name, EventKind::Click); });
      QObject::connect(box, &QCheckBox::toggled, [form, name](bool on) { FireSimple(form, name, EventKind::Change, on ? 1 : 0); });
      widget = box;
      break;
    }
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(Q(Prop(definition, "text")), parent);
      radio->setChecked(Flag(definition, "checked"));
      std::string group = Prop(definition, "group");
      if (!group.empty()) {
        QButtonGroup*& g = form->impl()->radioGroups[group];
        if (g == nullptr) g = new QButtonGroup(form->Window());
        g->addButton(radio);
      }
      QObject::connect(radio, &QRadioButton::clicked, [form, name] { FireSimple(form, name, EventKind::Click); });
      QObject::connect(radio, &QRadioButton::toggled, [form, name](bool on) { FireSimple(form, name, EventKind::Change, on ? 1 : 0); });
      widget = radio;
      break;
    }
    case ControlKind::GroupBox:
      widget = new QGroupBox(Q(Prop(definition, "text")), parent);
      break;
    case ControlKind::Edit: {
      if (Flag(definition, "multiline")) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setPlainText(Q(Prop(definition, "text")));
        edit->setReadOnly(Flag(definition, "readonly"));
        QObject::connect(edit, &QPlainTextEdit::textChanged, [form, name] { FireSimple(form, name, EventKind::Change); });
        EventsOf(form)->Watch(edit->viewport(), name);
        widget = edit;
      } else {
        auto* edit = new QLineEdit(Q(Prop(definition, "text")), parent);
        if (Flag(definition, "password")) edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly(Flag(definition, "readonly"));
        if (Int(definition, "maxlength", 0) > 0) edit->setMaxLength(Int(definition, "maxlength", 0));
        std::string input = Prop(definition, "input", "text");
        if (input == "integer") {
          edit->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d*"), edit));
        } else if (input == "decimal") {
          edit->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d*\\.?\\d*"), edit));
        }
        QObject::connect(edit, &QLineEdit::textChanged, [form, name] { FireSimple(form, name, EventKind::Change); });
        widget = edit;
      }
      break;
    }
    case ControlKind::ListBox:
    case ControlKind::CheckListBox: {
      auto* list = new QListWidget(parent);
      bool checks = definition.kind == ControlKind::CheckListBox;
      for (const QString& text : Items(definition)) {
        auto* item = new QListWidgetItem(text, list);
        if (checks) {
          item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
          item->setCheckState(Qt::Unchecked);
        }
      }
      QObject::connect(list, &QListWidget::currentRowChanged, [form, name](int row) { FireSimple(form, name, EventKind::Change, row); });
      QObject::connect(list, &QListWidget::itemClicked, [form, name, list](QListWidgetItem* item) {
        FireSimple(form, name, EventKind::Click, list->row(item));
      });
      QObject::connect(list, &QListWidget::itemDoubleClicked, [form, name, list](QListWidgetItem* item) {
        FireSimple(form, name, EventKind::DoubleClick, list->row(item));
      });
      if (checks) {
        QObject::connect(list, &QListWidget::itemChanged, [form, name, list](QListWidgetItem* item) {
          FireSimple(form, name, EventKind::ItemCheck, list->row(item));
        });
      }
      EventsOf(form)->Watch(list->viewport(), name);
      widget = list;
      break;
    }
    case ControlKind::ComboBox: {
      auto* combo = new DropDownCombo(form, name, parent);
      combo->setEditable(Flag(definition, "editable"));
      combo->addItems(Items(definition));
      if (!Prop(definition, "text").empty()) combo->setCurrentText(Q(Prop(definition, "text")));
      else combo->setCurrentIndex(-1);
      QObject::connect(combo, &QComboBox::currentIndexChanged, [form, name](int index) {
        FireSimple(form, name, EventKind::Change, index);
      });
      if (combo->isEditable()) {
        QObject::connect(combo, &QComboBox::editTextChanged, [form, name](const QString& text) {
          FireSimple(form, name, EventKind::EditChange, -1, text.toStdString());
        });
        EventsOf(form)->Watch(combo->lineEdit(), name);
      }
      widget = combo;
      break;
    }
    case ControlKind::TreeView: {
      auto* tree = new QTreeWidget(parent);
      tree->setHeaderHidden(true);
      tree->setColumnCount(1);
      QObject::connect(tree, &QTreeWidget::currentItemChanged, [form, name, tree](QTreeWidgetItem* current) {
        FireSimple(form, name, EventKind::Change, TreeIndexOf(tree, current));
      });
      QObject::connect(tree, &QTreeWidget::itemClicked, [form, name, tree](QTreeWidgetItem* item) {
        FireSimple(form, name, EventKind::Click, TreeIndexOf(tree, item));
      });
      QObject::connect(tree, &QTreeWidget::itemDoubleClicked, [form, name, tree](QTreeWidgetItem* item) {
        FireSimple(form, name, EventKind::DoubleClick, TreeIndexOf(tree, item));
      });
      EventsOf(form)->Watch(tree->viewport(), name);
      widget = tree;
      break;
    }
    case ControlKind::StatusBar: {
      auto* bar = new QStatusBar(parent);
      bar->setSizeGripEnabled(false);
      QStringList widths = Q(Prop(definition, "parts")).split(',', Qt::SkipEmptyParts);
      if (widths.isEmpty()) widths << "0";
      for (int i = 0; i < widths.size(); ++i) {
        auto* part = new QLabel(bar);
        part->setObjectName(QStringLiteral("part%1").arg(i));
        int w = widths[i].trimmed().toInt();
        bool last = i == widths.size() - 1;
        if (!last && w > 0) part->setFixedWidth(w);
        bar->addWidget(part, last ? 1 : 0);
      }
      if (!Prop(definition, "text").empty()) bar->findChild<QLabel*>("part0")->setText(Q(Prop(definition, "text")));
      widget = bar;
      break;
    }
    case ControlKind::DateBox: {
      auto* date = new QDateEdit(parent);
      date->setCalendarPopup(true);
      date->setDisplayFormat(Q(Prop(definition, "format", "yyyy-MM-dd")));
      QDate initial = QDate::fromString(Q(Prop(definition, "date")), "yyyy-MM-dd");
      date->setDate(initial.isValid() ? initial : QDate::currentDate());
      QObject::connect(date, &QDateEdit::dateChanged, [form, name](QDate d) {
        FireSimple(form, name, EventKind::Change, -1, d.toString("yyyy-MM-dd").toStdString());
      });
      widget = date;
      break;
    }
    case ControlKind::Timer: {
      auto* timer = new QTimer(form->Window());
      QObject::connect(timer, &QTimer::timeout, [form, name] { FireSimple(form, name, EventKind::Timer); });
      entry.timer = timer;
      entry.interval = Flag(definition, "enabled", true) ? std::max(0, Int(definition, "interval", 0)) : 0;
      return;
    }
    case ControlKind::PictureBox: {
      auto* picture = new QLabel(parent);
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      picture->setScaledContents(Flag(definition, "stretch"));
      if (!Prop(definition, "picture").empty()) picture->setPixmap(QPixmap(Q(Prop(definition, "picture"))));
      widget = picture;
      break;
    }
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setRange(Int(definition, "min", 0), Int(definition, "max", 100));
      bar->setValue(Int(definition, "value", 0));
      widget = bar;
      break;
    }
    case ControlKind::TabBox: {
      auto* tabs = new QTabWidget(parent);
      int page = 0;
      for (const QString& title : Q(Prop(definition, "tabs")).split('\n', Qt::SkipEmptyParts)) {
        auto* pageWidget = new QWidget(tabs);
        pageWidget->setObjectName(QStringLiteral("page%1").arg(page++));
        tabs->addTab(pageWidget, title);
      }
      QObject::connect(tabs, &QTabWidget::currentChanged, [form, name](int index) {
        FireSimple(form, name, EventKind::Change, index);
      });
      widget = tabs;
      break;
    }
    case ControlKind::ToolBar: {
      auto* bar = new QToolBar(parent);
      int index = 0;
      for (const QString& item : Items(definition)) {
        if (item == "-") {
          bar->addSeparator();
          continue;
        }
        QAction* action = bar->addAction(item);
        int i = index++;
        QObject::connect(action, &QAction::triggered, [form, name, i] { FireSimple(form, name, EventKind::Click, i); });
      }
      widget = bar;
      break;
    }
    case ControlKind::Custom:
      widget = definition.create ? definition.create(parent) : new QWidget(parent);
      if (widget->parentWidget() != parent) widget->setParent(parent);
      break;
  }
  widget->setObjectName(Q(name));
  EventsOf(form)->Watch(widget, name);
  ApplyCommon(widget, definition);
  entry.widget = widget;
}

}  // namespace platform::forms
