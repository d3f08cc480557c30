package com.corvane.tavrinmox.api;

public class TMOXRepoListResult extends TMOXResult {
    public TMOXRepo[] repos;
    public int numOfRepos;
}
