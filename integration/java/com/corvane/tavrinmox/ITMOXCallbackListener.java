package com.corvane.tavrinmox;

/** Receives the lines a project transfer writes while it runs. */
public interface ITMOXCallbackListener {
    void zazoCallback(String text, boolean flag);
}
