/*
 * A test dialog that makes the framework's calls visible: each overridden hook adds one line, the
 * dialog's name and the event, such as "a button 1". Dialogs given the same journal write into one
 * list, which shows the order of calls between them.
 */
#pragma once

#include "frontend/MenuDialog.h"

#include <string>
#include <utility>
#include <vector>

using Journal = std::vector<std::string>;

// A dialog of generic buttons in a column at (100, 50 + 40 i) that writes
// every call the framework makes on it into a shared journal.
class JournalDialog : public CMenuDialog
{
public:
    // The journal is kept by reference and must outlive the dialog.
    JournalDialog(std::string name, std::vector<std::string>& journal, int buttons = 3)
        : m_name(std::move(name)), m_journal(journal), m_count(buttons)
    {
    }
    int GetButtonCount() override { return m_count; }
    void Load() override
    {
        // The base comes first, because the loop needs its buttons and their count.
        CMenuDialog::Load();
        for (int i = 0; i < m_buttonCount; ++i)
        {
            m_buttons[i].m_x = 100;
            m_buttons[i].m_y = 50 + 40 * i;
        }
    }
    void OnButton(int index) override { Note("button " + std::to_string(index)); }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnChildClosed(CMenuDialog* child) override
    {
        Note("child closed");
        if (handleClose)
            s_closeHandled = 1;
        if (repointTo)
            child->m_pParent = repointTo;
    }

    void Note(const std::string& what) { m_journal.push_back(m_name + " " + what); }

    // Both switches are off at first, so a closing child is only noted.
    bool handleClose = false;
    CMenuDialog* repointTo = nullptr;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
    int m_count;
};

