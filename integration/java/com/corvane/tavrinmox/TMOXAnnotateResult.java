package com.corvane.tavrinmox;

/** The answer of jniZazoAnnotate: the events by version and the line blocks. */
public class TMOXAnnotateResult extends TMOXCommandResult {
    public java.util.Map<String, TMOXFileHistoryEvent> m_events = new java.util.LinkedHashMap<>();
    public java.util.List<TMOXAnnotateBlock> m_blocks = new java.util.ArrayList<>();

    public TMOXAnnotateResult() {}

    public void addHistoryEvent(TMOXFileHistoryEvent event, String version) { m_events.put(version, event); }

    public void addAnnotateBlock(TMOXAnnotateBlock block) { m_blocks.add(block); }
}
