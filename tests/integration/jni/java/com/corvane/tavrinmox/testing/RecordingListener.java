package com.corvane.tavrinmox.testing;

import com.corvane.tavrinmox.ITMOXCallbackListener;

import java.util.ArrayList;
import java.util.List;

/** A progress listener that keeps each text, its flag and the Java thread it came on. */
public class RecordingListener implements ITMOXCallbackListener {
    public final List<String> texts = new ArrayList<>();
    public final List<String> threads = new ArrayList<>();
    public final List<Boolean> flags = new ArrayList<>();

    public RecordingListener() {}

    public synchronized void zazoCallback(String text, boolean flag) {
        texts.add(text);
        flags.add(flag);
        threads.add(Thread.currentThread().getName());
    }

    public synchronized String joined() { return String.join("|", texts); }

    public synchronized String joinedFlags() {
        List<String> out = new ArrayList<>();
        for (Boolean f : flags) out.add(String.valueOf(f));
        return String.join("|", out);
    }

    public synchronized String threadOf(int index) { return threads.get(index); }
}
