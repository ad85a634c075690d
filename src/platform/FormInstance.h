#pragma once
// The one instance of a modal form: created and loaded (Form_Load) at first
// use, unloaded by hiding it and deleting it once control returns to the
// event loop, or gone with the window it belongs to. A form derives from
// FormInstance<itself> beside QDialog and befriends it, so that only Get()
// creates it.
#include "platform/Prompt.h"

#include <QDialog>

template <class Form>
class FormInstance {
public:
    static Form& Get()
    {
        if (!instance_) {
            Form* f = new Form;
            instance_ = f;
            // A form that goes with its parent window is no longer loaded:
            // the next use creates it afresh.
            QObject::connect(f, &QObject::destroyed, [f] {
                if (instance_ == f)
                    instance_ = nullptr;
            });
            f->Form_Load();
            return *f;
        }
        return *instance_;
    }

    static bool Loaded() { return instance_ != nullptr; }

    static void Unload()
    {
        if (!instance_)
            return;
        Form* f = instance_;
        instance_ = nullptr;
        f->hide();
        f->deleteLater();
    }

    // Loads the form, shows it modally under its class name and unloads it.
    static void ShowModal()
    {
        Form& f = Get();
        ShowModalForm(f, QString::fromLatin1(Form::staticMetaObject.className()));
        Unload();
    }

private:
    static inline Form* instance_ = nullptr;
};
